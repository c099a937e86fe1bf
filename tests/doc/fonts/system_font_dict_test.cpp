// Installed TrueType fonts embedded into documents: a simple TrueType font
// for a small program, a Type 0 font for a large one or on request, each
// keeping its program whole in the document (unfiltered until written or
// copied, then compressed); fonts whose licence forbids
// embedding refused; and DejaVu Sans converted for editing, typed into and
// saved, as pdffonts, pdftotext and qpdf read the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/filters/stream_record.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/char_string.h"
#include "core/base/chain.h"
#include "doc/content/vis_obj.h"
#include "doc/copy/obj_copy.h"
#include "doc/fonts/font_find_char.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "fonts/font/font.h"
#include "fonts/font/font_kind_text.h"
#include "fonts/font/font_raw.h"
#include "fonts/list/system_fonts.h"
#include "open_test_support.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"
#include "support/mac_roman_font.h"
#include "support/pdffonts_oracle.h"
#include "support/shell.h"
#include "support/tt_builder.h"

namespace folvo::test {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A program of four glyphs: A (600 units of 1000) and C (0, so 250 is
// written) mapped, B not; OS/2 fsType `embedding`.
std::string smallProgram(unsigned embedding) {
  const std::string os2 = u16(4) + u16(500) + u16(400) + u16(5) + u16(embedding) + std::string(86, '\0');
  return TTBuilder()
      .table("head", headTable())
      .table("maxp", maxpTable(4))
      .table("cmap", cmapTable({{3, 1, cmapFormat4({{0x41, 0x41, 1 - 0x41, 0}, {0x43, 0x43, 3 - 0x43, 0},
                                                    {0xFFFF, 0xFFFF, 1, 0}})}}))
      .table("hhea", hheaTable(4))
      .table("hmtx", hmtxTable({{500, 0}, {600, 0}, {700, 0}, {0, 0}}))
      .table("OS/2", os2)
      .build();
}

class SystemFontDict : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kDejaVuSans)) << "run scripts/install-deps.sh";
    ASSERT_EQ(fpSetCMapDir((sourceDir() / "data" / "cmaps").c_str()), 0);
    // The installed fonts are this test's folder, so nothing else of the
    // machine's shows.
    fonts_ = dir_ / "installed";
    std::filesystem::create_directories(fonts_);
    std::filesystem::copy_file(kDejaVuSans, fonts_ / "DejaVuSans.ttf");
    fpSystemFontListFree();
    ASSERT_EQ(fpSetFontPath(fonts_.c_str()), 0);
    PdfBuilder pdf = parsePageBuilder("10 0 R", "<< /Font << /F1 20 0 R >> >>");
    pdf.stream(10, "<< >>", "BT /F1 12 Tf 10 50 Td (Hi) Tj ET")
        .object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Small /FirstChar 72 /LastChar 105 /Widths [500] >>");
    doc_ = open(pdf.build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  void TearDown() override {
    doc_.reset();
    fpSystemFontListFree();
    fpSetFontPath(nullptr);
    trvClearError();
    SaveTest::TearDown();
  }
  FPFont* pageFont() {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(20, 0));
    return fpFontLoad(doc_.get(), object->v.dict);
  }
  // The program at `path` embedded for the page font's name.
  FPFont* embed(const std::string& program, int cidFlag) {
    const std::filesystem::path path = dir_ / "small.ttf";
    writeFile(path, program);
    trvClearError();
    return fpGetSystemFontListDict(nullptr, 0, doc_.get(), path.c_str(), pageFont(), cidFlag);
  }
  std::string entry(FPDict* dict, const char* key) {
    FPObj* value = fpDictFind(dict, key);
    if (!value) return "-";
    return serialise(doc_.get(), value);
  }

  std::filesystem::path fonts_;
  OpenDocPtr doc_;
};

TEST_F(SystemFontDict, ASmallProgramBecomesASimpleTrueTypeFont) {
  FPFont* font = embed(smallProgram(0), 0);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  FPDict* dict = font->dict;
  EXPECT_NE(dict->ownKey, 0u);
  EXPECT_EQ(fpFontIsSystemFont(font), 1);
  EXPECT_EQ(entry(dict, "Subtype"), "/TrueType");
  EXPECT_EQ(entry(dict, "BaseFont"), "/Small");
  EXPECT_EQ(entry(dict, "Encoding"), "/WinAnsiEncoding");
  EXPECT_EQ(entry(dict, "FirstChar"), "65");
  EXPECT_EQ(entry(dict, "LastChar"), "67");
  EXPECT_EQ(entry(dict, "Widths"), "[600 250 250]");
  EXPECT_EQ(entry(dict, "OffDisc"), "-");  // only installed-list entries are marked
  FPDict* descriptor = fpDictFindDict(dict, "FontDescriptor");
  EXPECT_EQ(entry(descriptor, "Flags"), "32");
  EXPECT_EQ(entry(descriptor, "FontBBox"), "[-124 -250 1247 845]");
  FPObj* program = fpDictFind(descriptor, "FontFile2");
  ASSERT_NE(program, nullptr);
  ASSERT_EQ(program->type, kObjFile);
  EXPECT_EQ(entry(program->v.stream->dict, "Length1"), std::to_string(smallProgram(0).size()));
  EXPECT_EQ(entry(program->v.stream->dict, "Filter"), "-");  // compressed when written
  fpFontLoadRawFont(font, nullptr);  // FreeType may refuse so small a program; the reader does not
  ASSERT_NE(font->rawFont, nullptr);
  EXPECT_EQ(font->rawFont->kind, kRawFontTrueType);
}

// A program mapped by Macintosh Roman codes (alone, or beside a symbol map
// that its lookups choose first) embedded as a WinAnsi font: each WinAnsi
// code's width is its glyph's, found by the glyph's name where the chosen
// map lacks it (a glyph missed writes 250, the width of none).
TEST_F(SystemFontDict, WidthsOfAMacRomanMappedProgramAreItsGlyphs) {
  for (bool symbolMap : {false, true}) {
    SCOPED_TRACE(symbolMap ? "with a symbol map" : "Macintosh Roman map alone");
    const std::string program = macRomanTrueType(dir_, symbolMap);
    if (program.empty()) GTEST_SKIP() << "fontTools cannot make the font";
    FPFont* font = embed(program, 0);
    ASSERT_NE(font, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(entry(font->dict, "Encoding"), "/WinAnsiEncoding");
    const int first = fpDictIntOr(font->dict, "FirstChar", -1);
    FPArray* widths = fpDictFindArray(font->dict, "Widths");
    ASSERT_NE(widths, nullptr);
    for (unsigned char code : kMacRomanFontWinAnsiText) {
      const FPObj* width = fpArrayGetObj(widths, code - first);
      ASSERT_NE(width, nullptr) << "code " << int(code);
      EXPECT_EQ(serialise(doc_.get(), width), "600") << "code " << int(code);
    }
  }
}

TEST_F(SystemFontDict, OnRequestTheProgramBecomesAType0Font) {
  FPFont* font = embed(smallProgram(8), 1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(entry(font->dict, "Subtype"), "/Type0");
  EXPECT_EQ(entry(font->dict, "Encoding"), "/Identity-H");
  EXPECT_EQ(std::string(fpFontTypeText(font->dict)), "CID TrueType");
  FPArray* descendants = fpDictFindArray(font->dict, "DescendantFonts");
  ASSERT_EQ(fpArrayCount(descendants), 1);
  FPDict* cidFont = fpArrayGetObj(descendants, 0)->v.dict;
  EXPECT_EQ(entry(cidFont, "Subtype"), "/CIDFontType2");
  EXPECT_EQ(entry(cidFont, "CIDSystemInfo"), "<</Ordering (Identity) /Registry (Adobe) /Supplement 0 >>");
  EXPECT_EQ(entry(cidFont, "DW"), "1000");
  // CIDs 0x41 (A) and 0x43 (C, no width) below 256 stand for WinAnsi characters.
  EXPECT_EQ(entry(cidFont, "W"), "[65 [600]]");
  FPObj* toUnicode = fpDictFind(font->dict, "ToUnicode");
  ASSERT_TRUE(toUnicode && toUnicode->type == kObjFile);
  EXPECT_EQ(toUnicode->v.stream->length,
            static_cast<long>(std::filesystem::file_size(sourceDir() / "data" / "cmaps" / "tarvel-winansii")));
  EXPECT_NE(font->toUnicode, nullptr);
}

TEST_F(SystemFontDict, AProgramWhoseLicenceForbidsEmbeddingIsRefused) {
  for (unsigned embedding : {0x0002u, 0x0200u, 0x0208u}) {
    EXPECT_EQ(embed(smallProgram(embedding), 0), nullptr) << embedding;
    EXPECT_EQ(trvGetError(), kErrPermissionDenied) << embedding;
    EXPECT_STREQ(trvGetErrorMsg(), ("Font 'Small' may not be embedded (OS/2 fsType 0x0" +
                                    std::string(embedding == 2 ? "002" : embedding == 0x200 ? "200" : "208") + ")")
                                       .c_str());
  }
  // Preview-and-print and editable embedding are allowed.
  EXPECT_NE(embed(smallProgram(0x0004), 0), nullptr) << trvGetErrorMsg();
  EXPECT_NE(embed(smallProgram(0x0008), 0), nullptr) << trvGetErrorMsg();
}

TEST_F(SystemFontDict, AnInstalledFontIsMadeOncePerDocumentAndMarkedForTrimming) {
  FPFont* sans = fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu Sans");
  ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu Sans"), sans);
  EXPECT_EQ(fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu"), nullptr);
  EXPECT_EQ(fpFindSystemFont(nullptr, 0, doc_.get(), ""), nullptr);
  // More than 256 glyphs: a Type 0 font.
  EXPECT_EQ(entry(sans->dict, "Subtype"), "/Type0");
  EXPECT_EQ(entry(sans->dict, "OffDisc"), "1");
  int32_t count = 0;
  FontList* list = fpSystemFontListPeek(&count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].font, sans);
  EXPECT_EQ(list[0].fontDict, sans->dict);
}

// Characters can be added to an installed font embedded whole until the
// save trims it, which takes its mark off; never to the document's own.
TEST_F(SystemFontDict, AnInstalledFontEmbeddedWholeIsEditableUntilTrimmed) {
  FPFont* sans = fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu Sans");
  ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontIsEditable(sans), 1);
  EXPECT_EQ(fpFontIsEditable(pageFont()), 0);
  EXPECT_EQ(fpFontIsEditable(nullptr), 0);
  fpDictRemoveKey(sans->dict, fpNameFind("OffDisc"));
  EXPECT_EQ(fpFontIsEditable(sans), 0);
}

// A font of the document's family that can show a character another one
// cannot: here DejaVu Sans embedded under the page font's name.
TEST_F(SystemFontDict, AFontOfTheSameFamilyShowsWhatAnotherCannot) {
  FPFont* small = pageFont();
  ASSERT_NE(small, nullptr);
  FPFont* converted = fpGetSystemFontListDict(nullptr, 0, doc_.get(), kDejaVuSans, small, 1);
  ASSERT_NE(converted, nullptr) << trvGetErrorMsg();
  FPDict* fonts = fpDictFindDict(fpDictFindDict(fpDocGetPage(doc_.get(), 0)->dict, "Resources"), "Font");
  ASSERT_NE(fonts, nullptr);
  const FPObj ref = fpObjMakeRef(converted->dict->ownKey);
  ASSERT_EQ(fpDictPutKey(fonts, "F2", &ref), 0);
  fpPageRelease(doc_->pages[0]);
  EXPECT_EQ(fpFontFindForChar(doc_.get(), small, 0x416), converted);
  EXPECT_EQ(fpFontFindForChar(doc_.get(), small, 0x4E00), nullptr);
}

// The object `key` of the saved file `pdf` as qpdf shows it, with
// `options` (such as "--filtered-stream-data").
std::string qpdfObject(const std::filesystem::path& pdf, FPObjKey key, const std::string& options = "") {
  return runCommand("qpdf --show-object=" + std::to_string(fpObjKeyNumber(key)) + " " + options + " " +
                    shellQuote(pdf.string()))
      .output;
}

// An installed font's program and CID-to-glyph map are held unfiltered
// while editing goes on (compressing a whole program would hold up the
// keystroke that embeds it) and compressed when the document is written:
// kept whole by a save, the program decodes to the installed file's bytes,
// and a second save writes what the first did.
TEST_F(SystemFontDict, AnInstalledFontsStreamsAreCompressedWhenWritten) {
  FPFont* sans = fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu Sans");
  ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
  FPDict* cidFont = fpArrayGetObj(fpDictFindArray(sans->dict, "DescendantFonts"), 0)->v.dict;
  FPObj* program = fpDictFind(fpDictFindDict(cidFont, "FontDescriptor"), "FontFile2");
  FPObj* map = fpDictFind(cidFont, "CIDToGIDMap");
  ASSERT_TRUE(program && program->type == kObjFile && map && map->type == kObjFile);
  EXPECT_EQ(entry(program->v.stream->dict, "Filter"), "-");
  EXPECT_EQ(entry(map->v.stream->dict, "Filter"), "-");
  FPDict* fonts = fpDictFindDict(fpDictFindDict(fpDocGetPage(doc_.get(), 0)->dict, "Resources"), "Font");
  ASSERT_NE(fonts, nullptr);
  const FPObj ref = fpObjMakeRef(sans->dict->ownKey);
  ASSERT_EQ(fpDictPutKey(fonts, "F2", &ref), 0);
  fpPageRelease(doc_->pages[0]);
  const std::string installed = readFile(kDejaVuSans);
  for (const char* name : {"first.pdf", "second.pdf"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path out = dir_ / name;
    ASSERT_EQ(fpDocSave(out.c_str(), doc_.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    EXPECT_TRUE(qpdfChecks(out));
    for (FPObj* stream : {program, map}) {
      EXPECT_NE(qpdfObject(out, stream->v.stream->dict->ownKey).find("/Filter /FlateDecode"), std::string::npos);
      EXPECT_EQ(entry(stream->v.stream->dict, "Filter"), "/FlateDecode");
    }
    EXPECT_EQ(qpdfObject(out, program->v.stream->dict->ownKey, "--filtered-stream-data"), installed);
  }
  EXPECT_EQ(readFile(dir_ / "first.pdf").size(), readFile(dir_ / "second.pdf").size());
}

// A copy shares its source's data: a held program is compressed before it
// is copied into another document, and both write it compressed.
TEST_F(SystemFontDict, AnInstalledFontsProgramIsCompressedBeforeItIsCopied) {
  FPFont* sans = fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu Sans");
  ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
  FPDict* cidFont = fpArrayGetObj(fpDictFindArray(sans->dict, "DescendantFonts"), 0)->v.dict;
  FPObj* program = fpDictFind(fpDictFindDict(cidFont, "FontDescriptor"), "FontFile2");
  ASSERT_TRUE(program && program->type == kObjFile);
  OpenDocPtr other = open(parsePageBuilder("10 0 R", "<< >>").stream(10, "<< >>", "").build());
  ASSERT_NE(other, nullptr) << trvGetErrorMsg();
  const FPObjKey copied = fpDocImportObj(program->v.stream->dict->ownKey, doc_.get(), other.get());
  ASSERT_NE(copied, 0u) << trvGetErrorMsg();
  EXPECT_EQ(entry(program->v.stream->dict, "Filter"), "/FlateDecode");
  FPObj* copy = fpDocGetObj(other.get(), copied);
  ASSERT_TRUE(copy && copy->type == kObjFile);
  EXPECT_EQ(entry(copy->v.stream->dict, "Filter"), "/FlateDecode");
  EXPECT_EQ(copy->v.stream->deflateOnWrite, 0);
}

// The issue's path: DejaVu Sans converted for editing, "é€Жπ" typed into a
// page's text in it, the document saved.
TEST_F(SystemFontDict, TextTypedInAConvertedFontIsSavedAsCIDTrueTypeThatReadersRead) {
  FPFont* sans = fpFindSystemFont(nullptr, 0, doc_.get(), "DejaVu Sans");
  ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
  const std::u16string typed = u"\u00E9\u20AC\u0416\u03C0";
  std::vector<int> codes;
  for (char16_t unicode : typed) {
    int direct = 0;
    ASSERT_EQ(fpFontEditAddChar(sans, unicode, 0, &direct), 0) << trvGetErrorMsg();
    codes.push_back(fpFontUnicodeToCode(sans, unicode));
  }
  EXPECT_EQ(codes, (std::vector<int>{0xE9, 0x80, 0x416, 0x3C0}));
  int direct = 0;
  EXPECT_EQ(fpFontEditAddChar(sans, 0x4E00, 0, &direct), kErrNotAvailable);
  FPPage* page = fpDocGetPage(doc_.get(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  VisObj* node = page->listHead.next;
  while (node && node->kind != kVisText) node = node->next;
  ASSERT_NE(node, nullptr);
  VisText* text = fpVisText(node);
  FPCharString* glyphs = static_cast<FPCharString*>(trvChainAllocr(page->chain, fpCharStringSize(4)));
  ASSERT_NE(glyphs, nullptr);
  glyphs->count = 4;
  for (int k = 0; k < 4; ++k) {
    glyphs->entries[k] = text->glyphs->entries[0];
    glyphs->entries[k].code = static_cast<uint16_t>(codes[k]);
    glyphs->entries[k].x0 += 8.0f * k;
    glyphs->entries[k].x1 += 8.0f * k;
  }
  text->glyphs = glyphs;
  text->font = sans;
  fpPageSetModified(page);
  // The installed file goes away: the document keeps its own copy.
  std::filesystem::remove(fonts_ / "DejaVuSans.ttf");
  const std::filesystem::path out = dir_ / "typed.pdf";
  ASSERT_EQ(fpDocSave(out.c_str(), doc_.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  fpPageRelease(page);
  EXPECT_TRUE(qpdfChecks(out));
  const auto rows = runPdffonts(out);
  ASSERT_TRUE(rows.has_value());
  bool found = false;
  for (const PdffontsRow& row : *rows) {
    // The save trims the font to the glyphs typed, behind a subset tag.
    const std::string base = "+DejaVu Sans";
    if (row.name.size() != 6 + base.size() || row.name.compare(6, base.size(), base) != 0) continue;
    found = true;
    EXPECT_EQ(row.type, "CID TrueType");
    EXPECT_EQ(row.encoding, "Identity-H");
    EXPECT_TRUE(row.embedded);
    EXPECT_TRUE(row.subset);
    EXPECT_TRUE(row.toUnicode);
  }
  EXPECT_TRUE(found);
  CommandResult extracted = runCommand("pdftotext -enc UTF-8 " + shellQuote(out.string()) + " -");
  ASSERT_EQ(extracted.status, 0);
  EXPECT_NE(extracted.output.find("\u00E9\u20AC\u0416\u03C0"), std::string::npos) << extracted.output;
}

}  // namespace
}  // namespace folvo::test
