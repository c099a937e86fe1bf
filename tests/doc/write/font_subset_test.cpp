// Trimming, when a document is saved, the fonts that editing embedded
// whole: DejaVu Sans typed into pages of a real file (one subset
// for two pages, embedded and tagged as pdffonts reads it, the text as
// pdftotext reads it, the pages drawn as with the whole font, the file much
// smaller), a page edited in an earlier session that still shows the font,
// hand-made files for the uses that keep a font whole, and a CFF font
// trimmed, or kept whole when its program cannot be read.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "core/base/engine_settings.h"
#include "core/filters/stream_record.h"
#include "core/objects/char_string.h"
#include "core/objects/dict_find.h"
#include "core/base/chain.h"
#include "core/text/utf8_codec.h"
#include "doc/content/vis_obj.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "fonts/cff/cff_program.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "fonts/font/font_file.h"
#include "fonts/font/font_raw.h"
#include "fonts/list/system_fonts.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_subset.h"
#include "probe_run.h"
#include "save_test_support.h"
#include "support/cff_table.h"
#include "support/page_oracle.h"
#include "support/mac_roman_font.h"
#include "support/pdf_builder.h"
#include "support/pdffonts_oracle.h"

namespace folvo::test {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Three pages of text in one embedded TrueType font.
const char* const kThreePages = "normalized/pdfjs/three_pages_with_number.pdf";

class FontSubsetSave : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kDejaVuSans)) << "run scripts/install-deps.sh";
    ASSERT_EQ(fpSetCMapDir((sourceDir() / "data" / "cmaps").c_str()), 0);
    const std::filesystem::path fonts = dir_ / "installed";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(kDejaVuSans, fonts / "DejaVuSans.ttf");
    fpSystemFontListFree();
    ASSERT_EQ(fpSetFontPath(fonts.c_str()), 0);
    fpSetSubsetFonts(1);
  }
  void TearDown() override {
    fpSetSubsetFonts(0);
    fpSystemFontListFree();
    fpSetFontPath(nullptr);
    trvClearError();
    SaveTest::TearDown();
  }

  // The first text node of `page`, read first.
  static VisText* firstText(FPPage* page) {
    if (!page || fpPageParse(page) != 0) return nullptr;
    VisObj* node = page->listHead.next;
    while (node && node->kind != kVisText) node = node->next;
    return node ? fpVisText(node) : nullptr;
  }

  // The font that editing embedded whole among those the text of page `index` shows.
  static FPFont* offDiscFont(FPDoc* doc, int32_t index) {
    FPPage* page = fpDocGetPage(doc, index);
    FPFont* found = nullptr;
    for (VisObj* node = firstText(page) ? page->listHead.next : nullptr; node && !found; node = node->next) {
      FPFont* font = node->kind == kVisText ? fpVisText(node)->font : nullptr;
      if (font && font->dict && fpDictFind(font->dict, "OffDisc")) found = font;
    }
    fpPageRelease(page);
    return found;
  }

  // Types `text` in `font` over the first text node of page `index`, as the
  // editor would: each character checked against the font, the page edited.
  static void type(FPDoc* doc, int32_t index, FPFont* font, const std::u16string& text) {
    FPPage* page = fpDocGetPage(doc, index);
    VisText* node = firstText(page);
    if (!node) fpPageRelease(page);
    ASSERT_NE(node, nullptr) << "page " << index;
    auto* glyphs = static_cast<FPCharString*>(trvChainAllocr(page->chain, fpCharStringSize(int32_t(text.size()))));
    ASSERT_NE(glyphs, nullptr);
    glyphs->count = static_cast<int32_t>(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
      int direct = 0;
      ASSERT_EQ(fpFontEditAddChar(font, text[k], 0, &direct), 0) << trvGetErrorMsg();
      const int code = fpFontUnicodeToCode(font, text[k]);
      ASSERT_GE(code, 0);
      glyphs->entries[k] = node->glyphs->entries[0];
      glyphs->entries[k].code = static_cast<uint16_t>(code);
      glyphs->entries[k].x0 += 8.0f * float(k);
      glyphs->entries[k].x1 += 8.0f * float(k);
    }
    node->glyphs = glyphs;
    node->font = font;
    fpPageSetModified(page);
    fpPageRelease(page);
  }

  // The glyphs of the TrueType program of font object `number` in `pdf`.
  static int32_t programGlyphs(const std::filesystem::path& pdf, int number) {
    OpenDocPtr doc(fpDocOpen(pdf.c_str()));
    FPObj* object = doc ? fpDocGetObj(doc.get(), fpObjKeyMake(uint32_t(number), 0)) : nullptr;
    FPFont* font = object && object->type == kObjDict ? fpFontLoad(doc.get(), object->v.dict) : nullptr;
    RawFont* raw = font ? fpFontLoadRawFont(font, nullptr) : nullptr;
    return raw ? raw->tt.glyphCount : -1;
  }

  // `source` (kept as source.pdf) saved as saved.pdf after its page 1 was
  // read and, `edit`, marked edited; qpdf checks the file. Empty when the
  // save fails.
  std::filesystem::path saveEdited(const std::string& source, bool edit) {
    OpenDocPtr doc = open(source, "source.pdf");
    FPPage* page = doc ? fpDocGetPage(doc.get(), 0) : nullptr;
    const bool read = page && fpPageParse(page) == 0;
    if (read && edit) fpPageSetModified(page);
    if (page) fpPageRelease(page);
    const std::filesystem::path out = dir_ / "saved.pdf";
    if (!read || fpDocSave(out.c_str(), doc.get(), 0, 0, 0) != 0) {
      ADD_FAILURE() << trvGetErrorMsg();
      return {};
    }
    EXPECT_TRUE(qpdfChecks(out));
    return out;
  }

  // Pages `first` to `last` of two files draw alike, sample by sample.
  void expectSamePages(const std::filesystem::path& a, const std::filesystem::path& b, int first, int last) {
    for (int page = first; page <= last; ++page) {
      const std::filesystem::path pa = dir_ / "a.ppm", pb = dir_ / "b.ppm";
      ASSERT_TRUE(renderPage(a, page, 72, pa) && renderPage(b, page, 72, pb)) << page;
      EXPECT_EQ(comparePictures(readPnm(pa), readPnm(pb), 0), "") << "page " << page;
    }
  }
};

// `name` is `base` behind a subset tag of six capitals.
bool tagged(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 7 || name[6] != '+' || name.substr(7) != base) return false;
  for (int k = 0; k < 6; ++k)
    if (name[k] < 'A' || name[k] > 'Z') return false;
  return true;
}

// Every character of `typed` is in the page's text (placed as the tests
// place them, they may come out of pdftotext in another order).
void expectShows(const std::string& page, const std::u16string& typed) {
  for (char16_t ch : typed) {
    const char16_t* at = &ch;
    char utf8[4] = {};
    const std::size_t length = utf8EncodeNext(at, utf8);
    EXPECT_NE(page.find(std::string(utf8, length)), std::string::npos) << "U+" << std::hex << int(ch) << " in " << page;
  }
}

// The rows of pdffonts for DejaVu Sans.
std::vector<PdffontsRow> dejaVuRows(const std::filesystem::path& pdf) {
  std::vector<PdffontsRow> found;
  const auto rows = runPdffonts(pdf);
  for (const PdffontsRow& row : rows.value_or(std::vector<PdffontsRow>{}))
    if (row.name.find("DejaVu Sans") != std::string::npos) found.push_back(row);
  return found;
}

TEST_F(FontSubsetSave, TypedTextKeepsOnlyTheGlyphsItShows) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "poppler's tools are missing: run scripts/install-deps.sh";
  const std::string source = readFile(corpusDir() / kThreePages);
  // The same edit saved with the font whole and trimmed.
  const std::filesystem::path whole = dir_ / "whole.pdf", trimmed = dir_ / "trimmed.pdf";
  for (bool subset : {false, true}) {
    fpSetSubsetFonts(subset);
    OpenDocPtr doc = open(source, subset ? "b.pdf" : "a.pdf");
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPFont* sans = fpFindSystemFont(nullptr, 0, doc.get(), "DejaVu Sans");
    ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
    type(doc.get(), 0, sans, u"Hello \u00E9\u20AC");
    type(doc.get(), 1, sans, u"\u0416\u03C0 Hello");
    ASSERT_EQ(fpDocSave((subset ? trimmed : whole).c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    if (subset) {
      // The record draws from the subset now, as readers of the file do.
      ASSERT_NE(fpFontLoadRawFont(sans, nullptr), nullptr) << trvGetErrorMsg();
      EXPECT_LT(sans->rawFont->tt.glyphCount, 20);
    }
  }
  EXPECT_TRUE(qpdfChecks(trimmed));
  const std::vector<PdffontsRow> rows = dejaVuRows(trimmed);
  ASSERT_EQ(rows.size(), 1u) << "one font for both pages";
  EXPECT_TRUE(tagged(rows[0].name, "DejaVu Sans")) << rows[0].name;
  EXPECT_EQ(rows[0].type, "CID TrueType");
  EXPECT_TRUE(rows[0].embedded);
  EXPECT_TRUE(rows[0].subset);
  EXPECT_TRUE(rows[0].toUnicode);
  ASSERT_EQ(dejaVuRows(whole).size(), 1u);
  EXPECT_FALSE(dejaVuRows(whole)[0].subset);
  // .notdef, H e l o space eacute Euro Zhe pi, and the components of eacute.
  EXPECT_LT(programGlyphs(trimmed, rows[0].number), 16);
  EXPECT_GT(programGlyphs(trimmed, rows[0].number), 9);
  EXPECT_LT(std::filesystem::file_size(trimmed) * 5, std::filesystem::file_size(whole));
  const auto texts = pageTexts(trimmed);
  ASSERT_TRUE(texts.has_value());
  expectShows((*texts)[0], u"Helo\u00E9\u20AC");
  expectShows((*texts)[1], u"\u0416\u03C0Helo");
  expectSamePages(whole, trimmed, 1, 3);
}

// A save that fails once the fonts were trimmed (its folder cannot be made,
// or the disk fills up while it writes) leaves the open document its whole
// font: characters taken out before the failed save and brought back after
// it (as an undo brings back what was deleted) save and draw as when the
// document was saved at once, the font still the installed font's, and
// nothing of the failed trim reaches the file.
TEST_F(FontSubsetSave, AFailedSaveLeavesTheFontWhole) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "poppler's tools are missing: run scripts/install-deps.sh";
  const std::string source = readFile(corpusDir() / kThreePages);
  writeFile(dir_ / "plain", "a file where a folder would be made");
  // A save that fails: 0 for none.
  enum Failure { kNone, kNoFolder, kFullDisk };
  const auto failingSave = [&](FPDoc* doc, Failure failure) {
    if (failure == kNoFolder) return fpDocSave((dir_ / "plain" / "sub" / "out.pdf").c_str(), doc, 0, 0, 0);
    rlimit old{}, small{};
    getrlimit(RLIMIT_FSIZE, &old);
    small = old;
    small.rlim_cur = 2000;
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    setrlimit(RLIMIT_FSIZE, &small);
    const int rc = fpDocSave((dir_ / "full.pdf").c_str(), doc, 0, 0, 0);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    return rc;
  };
  const std::filesystem::path atOnce = dir_ / "at-once.pdf";
  for (Failure failure : {kNone, kNoFolder, kFullDisk}) {
    SCOPED_TRACE(failure);
    OpenDocPtr doc = open(source, "source-" + std::to_string(failure) + ".pdf");
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPFont* sans = fpFindSystemFont(nullptr, 0, doc.get(), "DejaVu Sans");
    ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
    type(doc.get(), 0, sans, u"Hello World");
    type(doc.get(), 0, sans, u"Hello");
    if (failure != kNone) {
      EXPECT_NE(failingSave(doc.get(), failure), 0);
      EXPECT_NE(fpDictFind(sans->dict, "OffDisc"), nullptr);
      ASSERT_NE(fpFontLoadRawFont(sans, nullptr), nullptr) << trvGetErrorMsg();
      EXPECT_GT(sans->rawFont->tt.glyphCount, 1000) << "the whole program";
      EXPECT_EQ(fpFindSystemFont(nullptr, 0, doc.get(), "DejaVu Sans"), sans);
    }
    type(doc.get(), 0, sans, u"Hello World");
    const std::filesystem::path saved = failure == kNone ? atOnce : dir_ / "after-failure.pdf";
    ASSERT_EQ(fpDocSave(saved.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    if (failure == kNone) continue;
    EXPECT_TRUE(qpdfChecks(saved));
    const std::vector<PdffontsRow> rows = dejaVuRows(saved), direct = dejaVuRows(atOnce);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_TRUE(rows[0].subset);
    EXPECT_EQ(programGlyphs(saved, rows[0].number), programGlyphs(atOnce, direct[0].number));
    const auto texts = pageTexts(saved);
    ASSERT_TRUE(texts.has_value());
    expectShows((*texts)[0], u"HeloWrd");
    expectSamePages(atOnce, saved, 1, 3);
    const auto sizeOf = [](const std::filesystem::path& pdf) { return long(std::filesystem::file_size(pdf)); };
    EXPECT_LT(std::labs(sizeOf(saved) - sizeOf(atOnce)), 100) << "no object of the failed trim is written";
  }
}

// An autosave of an earlier session kept the font whole (an intermediate
// save keeps /OffDisc) on two edited pages; this session edits one of them:
// the subset keeps what the other page, marked but never loaded, shows.
TEST_F(FontSubsetSave, APageThatWasNotEditedKeepsItsGlyphs) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "poppler's tools are missing: run scripts/install-deps.sh";
  const std::filesystem::path earlier = dir_ / "earlier.pdf", later = dir_ / "later.pdf";
  {
    fpSetSubsetFonts(0);
    OpenDocPtr doc = open(readFile(corpusDir() / kThreePages));
    ASSERT_NE(doc, nullptr);
    FPFont* sans = fpFindSystemFont(nullptr, 0, doc.get(), "DejaVu Sans");
    ASSERT_NE(sans, nullptr) << trvGetErrorMsg();
    type(doc.get(), 0, sans, u"Page one");
    type(doc.get(), 2, sans, u"\u0416\u03C0 \u00C5ngstr\u00F6m");
    ASSERT_EQ(fpDocSave(earlier.c_str(), doc.get(), 0, 0, 1), 0) << trvGetErrorMsg();
  }
  fpSetSubsetFonts(1);
  OpenDocPtr doc(fpDocOpen(earlier.c_str()));
  ASSERT_NE(doc, nullptr);
  FPFont* sans = offDiscFont(doc.get(), 0);
  ASSERT_NE(sans, nullptr);
  type(doc.get(), 0, sans, u"Onze");
  ASSERT_EQ(fpDocSave(later.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_TRUE(qpdfChecks(later));
  const std::vector<PdffontsRow> rows = dejaVuRows(later);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].subset);
  const auto texts = pageTexts(later);
  ASSERT_TRUE(texts.has_value());
  expectShows((*texts)[2], u"\u0416\u03C0\u00C5ngstr\u00F6m");
  expectSamePages(earlier, later, 2, 3);
}

// Hand-made files around a simple TrueType font that editing embedded
// whole (font 10), shown on page 1, which the test edits, and named by page 2.
class FontSubsetUses : public FontSubsetSave {
 protected:
  void SetUp() override {
    FontSubsetSave::SetUp();
    // The program: DejaVu Sans trimmed to the printable ASCII characters,
    // few enough glyphs for a simple TrueType font.
    uint32_t size = 0;
    const uint8_t* bytes = fpFontFileLoad(kDejaVuSans, nullptr, &size);
    ASSERT_NE(bytes, nullptr);
    OpenDocPtr scratch = open(page2("BT ET"));
    RawFont* raw = fpTTLoadProgramBytes(scratch.get(), bytes, size, nullptr);
    ASSERT_NE(raw, nullptr);
    std::u16string ascii;
    for (char16_t c = 32; c < 127; ++c) ascii += c;
    uint32_t largest = 0;
    const std::filesystem::path path = dir_ / "ascii.ttf";
    RawFont* copy = fpFontLoadSubSetRf(raw, nullptr, reinterpret_cast<const uint16_t*>(ascii.data()),
                                       int32_t(ascii.size()), path.c_str(), &largest);
    ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
    fpFontFreeSubSetRf(copy);
    fpRawFontFree(raw);
    std::free(const_cast<uint8_t*>(bytes));
    program_ = readFile(path);
  }

  // The file, with `content` as page 2's content stream and `extra` in its dictionary.
  std::string page2(const std::string& content, const std::string& extra = "") const {
    std::string widths = "[";
    for (int code = 32; code < 127; ++code) widths += " 600";
    widths += " ]";
    const std::string resources = " /Resources << /Font << /F1 10 0 R /F2 13 0 R >> /XObject << /X1 14 0 R >> >> ";
    return PdfBuilder()
        .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 60] >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R" + resources + ">>")
        .object(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R" + resources + extra + " >>")
        .stream(5, "<< >>", "BT /F1 20 Tf 10 20 Td (Hello) Tj ET")
        .stream(6, "<< >>", content)
        .object(10, "<< /Type /Font /Subtype /TrueType /BaseFont /Small /FirstChar 32 /LastChar 126 /Widths " +
                        widths + " /Encoding /WinAnsiEncoding /FontDescriptor 11 0 R /OffDisc 1 >>")
        .object(11, "<< /Type /FontDescriptor /FontName /Small /Flags 32 /FontBBox [-200 -250 1200 900] "
                    "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 12 0 R >>")
        .stream(12, "<< /Length1 " + std::to_string(program_.size()) + " >>", program_)
        .object(13, other_)
        .stream(14, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 60] /Resources << /Font << /F1 10 0 R >> >> >>",
                "BT /F1 20 Tf 10 20 Td (Form) Tj ET")
        .object(15, "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /AP << /N 16 0 R >> >>")
        .stream(16, "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /Font << /F1 10 0 R >> >> >>",
                "BT /F1 9 Tf (Note) Tj ET")
        .trailer("/Root 1 0 R")
        .build();
  }

  std::string program_;
  std::string other_ = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
};

TEST_F(FontSubsetUses, AFontIsTrimmedOnlyWhenEveryUseIsKnown) {
  struct Case {
    const char* what;
    std::string content;  // page 2's
    std::string extra;    // in page 2's dictionary
    bool edit;            // page 1 edited
    bool shared;          // another font shares the descriptor
    int glyphs;           // of the saved program; 0: the font stays whole
  };
  const Case cases[] = {
      {"page 2 shows World", "BT /F1 20 Tf 10 20 Td (World) Tj ET", "", true, false, 8},
      {"a form on page 2 draws Form", "/X1 Do", "", true, false, 8},
      {"page 2 shows nothing in the font", "BT /F2 20 Tf 10 20 Td (Other) Tj ET", "", true, false, 5},
      {"an annotation's appearance shows it", "BT ET", "/Annots [15 0 R]", true, false, 0},
      {"page 2 cannot be read whole", "BT /F1 20 Tf 10 20 Td (World) Tj 5 Tj ET", "", true, false, 0},
      {"another font shares its descriptor", "BT ET", "", true, true, 0},
      {"nothing was edited", "BT /F1 20 Tf 10 20 Td (World) Tj ET", "", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    other_ = c.shared ? "<< /Type /Font /Subtype /TrueType /BaseFont /Other /FontDescriptor 11 0 R >>"
                      : "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const std::filesystem::path out = saveEdited(page2(c.content, c.extra), c.edit);
    ASSERT_FALSE(out.empty());
    OpenDocPtr saved(fpDocOpen(out.c_str()));
    ASSERT_NE(saved, nullptr);
    FPDict* font = fpDocGetObj(saved.get(), fpObjKeyMake(10, 0))->v.dict;
    FPDict* descriptor = fpDictFindDict(font, "FontDescriptor");
    FPStream* program = fpDictFindStream(descriptor, "FontFile2");
    ASSERT_NE(program, nullptr);
    const int32_t length = fpDictIntOr(program->dict, "Length1", -1);
    const std::string name = fpDictFindName(font, "BaseFont")->text;
    if (c.glyphs == 0) {
      EXPECT_EQ(name, "Small");
      EXPECT_NE(fpDictFind(font, "OffDisc"), nullptr);
      EXPECT_EQ(length, int32_t(program_.size()));
      EXPECT_EQ(programGlyphs(out, 10), programGlyphs(dir_ / "source.pdf", 10));
    } else {
      EXPECT_TRUE(tagged(name, "Small")) << name;
      EXPECT_EQ(fpDictFindName(descriptor, "FontName")->text, name);
      EXPECT_EQ(fpDictFind(font, "OffDisc"), nullptr);
      EXPECT_LT(length, int32_t(program_.size()));
      EXPECT_EQ(programGlyphs(out, 10), c.glyphs);
      if (pageOraclesAvailable()) expectSamePages(dir_ / "source.pdf", out, 1, 2);
    }
  }
}

// The probe's rebuild saves the pages as the editor saves the pages it
// changed: read first, so that the save's font step sees what they show and
// trims the font to it.
TEST_F(FontSubsetUses, TheProbesRebuildTrimsFontsAsTheEditorsSaveDoes) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  const std::filesystem::path source = dir_ / "probe-source.pdf", out = dir_ / "probe-saved.pdf";
  writeFile(source, page2("BT /F1 20 Tf 10 20 Td (World) Tj ET"));
  const CommandResult saved =
      runProbe("save " + shellQuote(source.string()) + " " + shellQuote(out.string()) + " --rebuild-pages --check");
  ASSERT_EQ(saved.status, 0) << saved.output;
  OpenDocPtr doc(fpDocOpen(out.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPDict* font = fpDocGetObj(doc.get(), fpObjKeyMake(10, 0))->v.dict;
  EXPECT_TRUE(tagged(fpDictFindName(font, "BaseFont")->text, "Small"));
  EXPECT_EQ(fpDictFind(font, "OffDisc"), nullptr);
  EXPECT_EQ(programGlyphs(out, 10), 8);
}

// A WinAnsi font that editing embedded whole over a program mapped by
// Macintosh Roman codes (alone, or beside a symbol map that its lookups
// choose first): the trimmed program keeps each shown code's glyph, those
// the chosen map lacks (bullet, the quotes, Adieresis ...) found by their
// names as the renderer finds them, with its width: the saved page draws as
// the page did and reads as its characters.
TEST_F(FontSubsetUses, GlyphsFoundByTheirNamesAreKept) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "poppler's tools are missing: run scripts/install-deps.sh";
  for (bool symbolMap : {false, true}) {
    SCOPED_TRACE(symbolMap ? "with a symbol map" : "Macintosh Roman map alone");
    const std::string program = macRomanTrueType(dir_, symbolMap);
    if (program.empty()) GTEST_SKIP() << "fontTools cannot make the font";
    std::string font = macRomanFontDict(12);
    font.insert(2, " /OffDisc 1");
    const std::string source = PdfBuilder()
                                   .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                                   .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 240 60] >>")
                                   .object(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources << /Font "
                                              "<< /F1 10 0 R >> >> >>")
                                   .stream(5, "<< >>", "BT /F1 24 Tf 10 20 Td (" + kMacRomanFontWinAnsiText + ") Tj ET")
                                   .object(10, font)
                                   .stream(12, "<< /Length1 " + std::to_string(program.size()) + " >>", program)
                                   .trailer("/Root 1 0 R")
                                   .build();
    const std::filesystem::path out = saveEdited(source, true);
    ASSERT_FALSE(out.empty());
    const std::vector<PdffontsRow> rows = runPdffonts(out).value_or(std::vector<PdffontsRow>{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].subset) << rows[0].name;
    // .notdef and the eight shown; the space is left out.
    EXPECT_EQ(programGlyphs(out, rows[0].number), 9);
    expectSamePages(dir_ / "source.pdf", out, 1, 1);
    const auto texts = pageTexts(out);
    ASSERT_TRUE(texts.has_value());
    EXPECT_NE((*texts)[0].find(kMacRomanFontText), std::string::npos) << (*texts)[0];
  }
}

// A simple font over an installed CFF program (font 10) that editing
// embedded whole, shown on the one page, which the test edits.
class CFFFontSubset : public FontSubsetSave {
 protected:
  static std::string file(const std::string& program) {
    std::string widths = "[";
    for (int code = 32; code < 127; ++code) widths += " 600";
    widths += " ]";
    return PdfBuilder()
        .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 60] >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources << /Font << /F1 10 0 R >> >> >>")
        .stream(5, "<< >>", "BT /F1 20 Tf 10 20 Td (Hello) Tj ET")
        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FirstChar 32 /LastChar 126 "
                    "/Widths " + widths + " /Encoding /WinAnsiEncoding /FontDescriptor 11 0 R /OffDisc 1 >>")
        .object(11, "<< /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 /FontBBox [-200 -250 1200 900] "
                    "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 12 0 R >>")
        .stream(12, "<< /Subtype /Type1C >>", program)
        .trailer("/Root 1 0 R")
        .build();
  }

  // The glyphs of the CFF program of font 10 in `pdf`; -1 when it cannot be read.
  static int32_t cffGlyphs(const std::filesystem::path& pdf) {
    OpenDocPtr doc(fpDocOpen(pdf.c_str()));
    FPObj* object = doc ? fpDocGetObj(doc.get(), fpObjKeyMake(10, 0)) : nullptr;
    FPFont* font = object && object->type == kObjDict ? fpFontLoad(doc.get(), object->v.dict) : nullptr;
    RawFont* raw = font ? fpFontLoadRawFont(font, nullptr) : nullptr;
    return raw && raw->cff ? raw->cff->charStrings.count : -1;
  }
};

TEST_F(CFFFontSubset, TheShownGlyphsAreKeptOrTheProgramStaysWhole) {
  const char* const otf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (!std::filesystem::exists(otf)) GTEST_SKIP() << otf << " is not installed";
  const std::string whole = cffTableOf(readFile(otf));
  ASSERT_FALSE(whole.empty());
  struct Case {
    const char* what;
    std::string program;
    int glyphs;  // of the saved program; 0: it stays whole
  };
  const Case cases[] = {
      {"a sound program", whole, 5},  // .notdef H e l o
      {"a program cut short", whole.substr(0, whole.size() / 2), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path out = saveEdited(file(c.program), true);
    ASSERT_FALSE(out.empty());
    OpenDocPtr saved(fpDocOpen(out.c_str()));
    ASSERT_NE(saved, nullptr);
    FPDict* font = fpDocGetObj(saved.get(), fpObjKeyMake(10, 0))->v.dict;
    FPStream* program = fpDictFindStream(fpDictFindDict(font, "FontDescriptor"), "FontFile3");
    ASSERT_NE(program, nullptr);
    EXPECT_STREQ(fpDictFindName(program->dict, "Subtype")->text, "Type1C");
    const std::string name = fpDictFindName(font, "BaseFont")->text;
    if (c.glyphs == 0) {
      EXPECT_EQ(name, "NimbusSans-Regular");
      EXPECT_NE(fpDictFind(font, "OffDisc"), nullptr);
      uint32_t size = 0;
      uint8_t* bytes = fpFontStreamLoad(program, nullptr, &size);
      ASSERT_NE(bytes, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), c.program);
      std::free(bytes);
    } else {
      EXPECT_TRUE(tagged(name, "NimbusSans-Regular")) << name;
      EXPECT_EQ(fpDictFind(font, "OffDisc"), nullptr);
      EXPECT_EQ(cffGlyphs(out), c.glyphs);
      if (pageOraclesAvailable()) expectSamePages(dir_ / "source.pdf", out, 1, 1);
    }
  }
}

}  // namespace
}  // namespace folvo::test
