// Fonts for text editing: the installed font matched to a document font,
// unembedding and embedding again, and substituting a subset by the
// installed file of its family.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "doc/page/doc_pages.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "edit/fonts/font_repair.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"
#include "fonts/font/font.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_subset.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/raw_font.h"
#include "support/page_oracle.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

// Serves both as the condition for running these tests and as the folder handed to the matcher, so
// the expected file names are those found here.
const std::filesystem::path kLiberation = "/usr/share/fonts/truetype/liberation2";

// Read in binary so that the size of the string is the size of the file, which embedded() writes
// as Length1. A file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Builds documents whose object numbers the tests rely on: 5 is the page's content, 10 the font,
// 11 its descriptor and 12 the embedded program. A test varies a document by defining one of these
// numbers again on the builder before load(), and font() then loads whatever object 10 holds.
class FontRepairTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    // Skipping here keeps the test body from running; TearDown still runs and closes what the base
    // fixture set up.
    if (!std::filesystem::exists(kLiberation / "LiberationSans-Regular.ttf")) GTEST_SKIP() << "no Liberation fonts";
  }
  // A page showing text in font 10 (`fontDict`), with objects 11 and on.
  PdfBuilder withFont(const std::string& fontDict) {
    PdfBuilder builder = parsePageBuilder("5 0 R", "<< /Font << /F1 10 0 R >> >>");
    // The text uses codes 33, 34 and 35. With the font of embedded(), whose LastChar is 34, the
    // "#" lies one past the Widths.
    builder.stream(5, "<< >>", "BT /F1 12 Tf 10 50 Td (!\"#) Tj ET\n").object(10, fontDict);
    return builder;
  }
  // A subset-named TrueType font embedding Liberation Sans whole, with
  // widths for codes 32 to 34.
  PdfBuilder embedded() {
    PdfBuilder builder = withFont(
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+LiberationSans /FirstChar 32 /LastChar 34 "
        "/Widths [278 278 355] /FontDescriptor 11 0 R >>");
    const std::string program = fileBytes(kLiberation / "LiberationSans-Regular.ttf");
    // Flags 4 marks the font symbolic. The tests that unembed it count on this value, both to see
    // it change and to see it come back.
    builder.object(11, "<< /Type /FontDescriptor /FontName /ABCDEF+LiberationSans /Flags 4 /ItalicAngle 0 "
                       "/FontBBox [0 -212 1000 905] /Ascent 905 /Descent -212 /CapHeight 700 /StemV 80 "
                       "/FontFile2 12 0 R >>")
        .stream(12, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
    return builder;
  }
  FPFont* font() {
    // Gives null when object 10 is missing or no dictionary, so callers check the result before
    // they use the font.
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(10, 0));
    return object && object->type == kObjDict ? fpFontLoad(doc, object->v.dict) : nullptr;
  }
  // What unembedding changes and embedding again gives back: the Widths,
  // FirstChar and LastChar as text, the FontFile2 entry and the Flags.
  struct FontState {
    std::string widths;
    FPObj program;
    int32_t flags;
  };
  // The FontFile2 entry is copied by value, so a state taken before an edit still holds the old
  // reference after the descriptor's entry has changed. The descriptor and the entry are used
  // unchecked: call this only for fonts that have both, as those of embedded() do.
  static FontState stateOf(FPFont* f) {
    FPDict* descriptor = fpDictFindDict(f->dict, "FontDescriptor");
    return {widthsText(f->dict), *fpDictFindStored(descriptor, "FontFile2"), fpDictIntOr(descriptor, "Flags", -1)};
  }
  // One string stands for three entries, so a single comparison covers them: the font of
  // embedded() gives "278 278 355 /32-34". Without Widths, FirstChar and LastChar the result is
  // "/-1--1". The widths are read as integers, so the array must hold no reals.
  static std::string widthsText(FPDict* dict) {
    std::string out;
    FPArray* widths = fpDictFindArray(dict, "Widths");
    for (int32_t i = 0; widths && i < fpArrayCount(widths); ++i)
      out += std::to_string(fpArrayGetObj(widths, i)->v.integer) + " ";
    return out + "/" + std::to_string(fpDictIntOr(dict, "FirstChar", -1)) + "-" +
           std::to_string(fpDictIntOr(dict, "LastChar", -1));
  }
};

struct MatchCase {
  const char* baseFont;
  const char* file;  // null: no match
};

class FontMatchTest : public FontRepairTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(FontMatchTest, TheFamilyAndStyleChooseTheFile) {
  load(withFont(std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + GetParam().baseFont + " >>"));
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  FontMatchRecord* record = nullptr;
  const int found = fpFontFindSystemMatch(doc, f, kLiberation.c_str(), &record);
  // The record is expected even when nothing matches; the result and the record's found field tell
  // the two cases apart.
  ASSERT_NE(record, nullptr);
  if (!GetParam().file) {
    EXPECT_EQ(found, 0) << record->path;
    return;
  }
  ASSERT_EQ(found, 1);
  EXPECT_EQ(std::filesystem::path(record->path).filename(), GetParam().file);
  EXPECT_EQ(record->kind, 5);
}

// The rows cover a style alone, two styles together, a serif family, and a subset tag that must be
// ignored, with the plain name leading to the Regular file. The last two must find nothing: Black
// is a style the family has no file for, and Frutiger a family not in the folder, so no near
// relative may be offered in their place.
INSTANTIATE_TEST_SUITE_P(Names, FontMatchTest,
                         ::testing::Values(MatchCase{"LiberationSans-Bold", "LiberationSans-Bold.ttf"},
                                           MatchCase{"LiberationSans-BoldItalic", "LiberationSans-BoldItalic.ttf"},
                                           MatchCase{"LiberationSerif-Italic", "LiberationSerif-Italic.ttf"},
                                           MatchCase{"ABCDEF+LiberationMono", "LiberationMono-Regular.ttf"},
                                           MatchCase{"LiberationSans-Black", nullptr},
                                           MatchCase{"Frutiger", nullptr}));

TEST_F(FontRepairTest, TheInstalledFontsMatchWithoutAFolder) {
  load(withFont("<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans-Bold >>"));
  FontMatchRecord* record = nullptr;
  // A null folder means the installed fonts are searched, unlike a folder that is named but cannot
  // be read, which matches nothing.
  ASSERT_EQ(fpFontFindSystemMatch(doc, font(), nullptr, &record), 1) << trvGetErrorMsg();
  EXPECT_EQ(std::filesystem::path(record->path).filename(), "LiberationSans-Bold.ttf");
}

TEST_F(FontRepairTest, AFolderThatCannotBeListedMatchesNothing) {
  load(withFont("<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans-Bold >>"));
  FontMatchRecord* record = nullptr;
  EXPECT_EQ(fpFontFindSystemMatch(doc, font(), "/nonexistent/fonts", &record), 0);
  EXPECT_EQ(record->found, 0);
}

TEST_F(FontRepairTest, UnembeddingAndEmbeddingAgainGivesBackTheWidths) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  const std::string before = widthsText(f->dict);
  FPDict* descriptor = fpDictFindDict(f->dict, "FontDescriptor");
  // Copied before the unembedding, which overwrites this very entry with null; a pointer to it
  // would show the changed value later.
  const FPObj program = *fpDictFindStored(descriptor, "FontFile2");

  ASSERT_EQ(fpFontUnembed(f), 0) << trvGetErrorMsg();
  // The entry is still stored in the descriptor, but as a null object, so the lookup finds
  // something to read the type from.
  EXPECT_EQ(fpDictFindStored(descriptor, "FontFile2")->type, kObjNull);
  // The symbolic bit 4 goes and the nonsymbolic bit 32 comes in its place: 4 - 4 + 32 = 32.
  EXPECT_EQ(fpDictIntOr(descriptor, "Flags", -1), 32) << "symbolic becomes nonsymbolic";
  EXPECT_EQ(fpFontUnembed(f), kErrNotAvailable) << "once only";

  ASSERT_EQ(fpFontReembed(doc, f), 0) << trvGetErrorMsg();
  EXPECT_EQ(widthsText(f->dict), before);
  EXPECT_EQ(f->firstChar, 32);
  EXPECT_EQ(f->lastChar, 34);
  // Equal keys show that the descriptor refers to the same stream object as before, not to a new
  // copy of the program.
  EXPECT_EQ(fpDictFindStored(descriptor, "FontFile2")->v.key, program.v.key);
  EXPECT_EQ(fpDictIntOr(descriptor, "Flags", -1), 4);
}

TEST_F(FontRepairTest, UndoOfAnUnembeddingEmbedsTheFontAgain) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  const FontState before = stateOf(f);
  // The unembedding is recorded between begin and end, so it forms one group that a single undo
  // step takes back.
  ASSERT_EQ(fpSelectUndoBegin(select(), "unembed"), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpFontUnembed(f), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpSelectUndoEnd(select()), 0) << trvGetErrorMsg();
  ASSERT_EQ(stateOf(f).program.type, kObjNull);

  // The step returns a description of what was undone, owned here by InfoPtr. It names page 0 and
  // the whole page as changed.
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(info->page, 0);
  EXPECT_EQ(info->wholePage, 1);
  EXPECT_EQ(f->saved.unembedded, 0);
  const FontState after = stateOf(f);
  EXPECT_EQ(after.widths, before.widths);
  EXPECT_EQ(after.program.v.key, before.program.v.key);
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_EQ(fpSelectUndoPeek(select()), nullptr) << "the group is taken off whole";
}

TEST_F(FontRepairTest, AnUnembeddingIsNotRecordedWhileTextEditsAreNot) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  // Must be set before the unembedding, since it governs whether that edit is recorded. No group
  // is opened here, so anything the peek found would have come from the unembedding itself.
  fpDocSetTextUndoOff(doc, 1);
  ASSERT_EQ(fpFontUnembed(f), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpSelectUndoPeek(select()), nullptr);
}

TEST_F(FontRepairTest, SerifSymbolicFlagsBecomeSerifNonsymbolic) {
  PdfBuilder builder = embedded();
  // Defining object 11 again replaces the descriptor of embedded(). Flags 6 is serif (2) plus
  // symbolic (4); unembedding must change only the symbolic part, which gives 2 + 32 = 34.
  builder.object(11, "<< /Type /FontDescriptor /FontName /ABCDEF+LiberationSans /Flags 6 /FontFile2 12 0 R >>");
  load(builder);
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpFontUnembed(f), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpDictIntOr(fpDictFindDict(f->dict, "FontDescriptor"), "Flags", -1), 34);
}

// One font that unembedding turns down, with the error code and the exact message it must leave.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Refused {
  const char* name;
  const char* fontDict;
  int code;
  const char* message;
};

class FontRefusedTest : public FontRepairTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(FontRefusedTest, FontsThatCannotBeUnembedded) {
  // Object 20 is the descendant font that the cid row refers to. The type3 row never refers to it,
  // so adding it to both documents does no harm.
  load(withFont(GetParam().fontDict).object(20, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X "
                                                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                                                "/FontDescriptor << /Type /FontDescriptor /FontName /X /Flags 4 >> >>"));
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontUnembed(f), GetParam().code);
  EXPECT_STREQ(trvGetErrorMsg(), GetParam().message);
  // A refusal must leave the font unmarked, or a later step would take it for one that has
  // something to put back.
  EXPECT_EQ(f->saved.unembedded, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FontRefusedTest,
    ::testing::Values(Refused{"type3",
                              "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                              "/CharProcs << >> /Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>",
                              kErrUnexpectedFormat, "Cannot unembed type 3 fonts"},
                      Refused{"cid",
                              "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
                              "/DescendantFonts [20 0 R] >>",
                              kErrUnexpectedFormat, "Cannot substitute this (CID) font"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(FontRepairTest, ASubsetSubstitutedByItsInstalledFileIsEmbeddedWhole) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  FontMatchRecord* record = nullptr;
  ASSERT_EQ(fpFontFindSystemMatch(doc, f, kLiberation.c_str(), &record), 1);
  EXPECT_EQ(std::filesystem::path(record->path).filename(), "LiberationSans-Regular.ttf");
  ASSERT_EQ(fpFontSubstituteSystem(doc, f, record), 0) << trvGetErrorMsg();
  FPDict* descriptor = fpDictFindDict(f->dict, "FontDescriptor");
  FPStream* program = fpDictFindStream(descriptor, "FontFile2");
  ASSERT_NE(program, nullptr);
  // Length1 equal to the size of the installed file shows that the whole file went in, not a
  // subset of it.
  EXPECT_EQ(fpDictIntOr(program->dict, "Length1", -1), static_cast<int32_t>(std::filesystem::file_size(record->path)));
  // The three widths of the document give way to one for each single-byte code, so the array can
  // be indexed by the code itself: 'A' is entry 65.
  EXPECT_EQ(fpArrayCount(fpDictFindArray(f->dict, "Widths")), 256);
  // A tolerance of 1 is needed because the advance is cut to an integer: a value just under 667 is
  // stored as 666.
  EXPECT_NEAR(fpArrayGetObj(fpDictFindArray(f->dict, "Widths"), 'A')->v.integer, 667, 1) << "the advance of A, truncated";
  EXPECT_EQ(fpFontSubstituteSystem(doc, f, record), 0) << "a substituted font is left alone";

  const std::filesystem::path saved = std::filesystem::temp_directory_path() / "font-substitute-test.pdf";
  ASSERT_EQ(fpDocSave(saved.c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
  // The outside checks run only where the tools are installed; the assertions above hold the test
  // up without them.
  if (programAvailable("qpdf")) {
    EXPECT_EQ(runCommand("qpdf --check " + shellQuote(saved.string())).status, 0);
  }
  if (programAvailable("pdffonts")) {
    const CommandResult fonts = runCommand("pdffonts " + shellQuote(saved.string()));
    EXPECT_NE(fonts.output.find("LiberationSans"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("TrueType"), std::string::npos) << fonts.output;
    // A " yes " in the row comes from the yes/no columns of pdffonts, the first of which tells
    // whether the font is embedded.
    EXPECT_NE(fonts.output.find(" yes "), std::string::npos) << fonts.output;
  }
  std::filesystem::remove(saved);
}

// Characters can be added to a font whose program an installed file
// replaced, not to the document's own program nor to one taken out.
TEST_F(FontRepairTest, ASubstitutedFontIsEditableUntilItsOwnProgramComesBack) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontIsEditable(f), 0) << "the document's own program";
  ASSERT_EQ(fpFontUnembed(f), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpFontIsEditable(f), 0) << "no program";
  // The document's own program is put back first, so the substitution below starts from the font
  // as it was read.
  ASSERT_EQ(fpFontReembed(doc, f), 0) << trvGetErrorMsg();
  FontMatchRecord* record = nullptr;
  ASSERT_EQ(fpFontFindSystemMatch(doc, f, kLiberation.c_str(), &record), 1);
  ASSERT_EQ(fpFontSubstituteSystem(doc, f, record), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpFontIsEditable(f), 1);
  // Embedding again also takes back a substitution: the installed file's program gives way to the
  // document's own, and the font stops being editable.
  ASSERT_EQ(fpFontReembed(doc, f), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpFontIsEditable(f), 0);
}

TEST_F(FontRepairTest, ASubstitutionIsUndoneLikeAnUnembedding) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr);
  const std::string before = widthsText(f->dict);
  FontMatchRecord* record = nullptr;
  ASSERT_EQ(fpFontFindSystemMatch(doc, f, kLiberation.c_str(), &record), 1);
  ASSERT_EQ(fpFontSubstituteSystem(doc, f, record), 0) << trvGetErrorMsg();
  // Works on the document and not on a given font, and must reach a font that was substituted as
  // well as one that was unembedded.
  ASSERT_EQ(fpDocReembedFonts(doc), 0);
  EXPECT_EQ(widthsText(f->dict), before);
  // Key (12, 0) is the stream that embedded() wrote, so the descriptor points at the original
  // program again and not at the installed file's.
  EXPECT_EQ(fpDictFindStored(fpDictFindDict(f->dict, "FontDescriptor"), "FontFile2")->v.key, fpObjKeyMake(12, 0));
}

// The close of an edited document puts back every font it unembedded or
// substituted (fpDocFlushPages is the close's first step).
TEST_F(FontRepairTest, FlushingAnEditedDocumentsPagesPutsItsFontsBack) {
  load(embedded());
  FPFont* f = font();
  ASSERT_NE(f, nullptr);
  const std::string before = widthsText(f->dict);
  FPDict* descriptor = fpDictFindDict(f->dict, "FontDescriptor");
  const FPObj program = *fpDictFindStored(descriptor, "FontFile2");
  ASSERT_EQ(fpFontUnembed(f), 0) << trvGetErrorMsg();
  // The page is marked as changed before the flush, because this test is about the close of a
  // document that was edited.
  fpPageSetModified(page);
  // No call to embed the fonts again is made here: whatever the checks below find restored was put
  // back by the flush alone.
  fpDocFlushPages(doc);
  EXPECT_EQ(f->saved.unembedded, 0);
  EXPECT_EQ(widthsText(f->dict), before);
  EXPECT_EQ(fpDictFindStored(descriptor, "FontFile2")->v.key, program.v.key);
  EXPECT_EQ(fpDictIntOr(descriptor, "Flags", -1), 4);
}

TEST_F(FontRepairTest, ACharacterTheSubsetLackedIsDrawnOnceTheInstalledFontIsIn) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "font-subset-test";
  std::filesystem::create_directories(dir);
  // A subset of Liberation Sans for "!", '"' and "#" only, made from a
  // document that embeds the whole program.
  load(embedded());
  // The cut needs the full program as its source, which is why the whole font is embedded in this
  // first document.
  RawFont* program = fpFontLoadRawFont(font(), nullptr);
  ASSERT_NE(program, nullptr) << trvGetErrorMsg();
  const uint16_t chars[] = {'!', '"', '#'};
  uint32_t largest = 0;
  RawFont* copy = fpFontLoadSubSetRf(program, nullptr, chars, 3, (dir / "subset.ttf").c_str(), &largest);
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  fpFontFreeSubSetRf(copy);
  // The subset is taken from the file that was written, so the loaded copy can be freed before
  // this.
  const std::string subset = fileBytes(dir / "subset.ttf");
  // The page shows "!AAA" 40 points large: A is not in the subset. The
  // same page over the whole program shows what the A's must look like.
  std::string widths;
  // Codes 33 to 64 get 32 equal widths and A, code 65, gets 667: 33 entries, as FirstChar 33 and
  // LastChar 65 demand. Of the codes below A only "!" is shown, so the others need no true width.
  for (int code = 33; code < 'A'; ++code) widths += "278 ";
  const std::string fontDict = "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+LiberationSans /FirstChar 33 "
                               "/LastChar 65 /Widths [" + widths + "667] /FontDescriptor 11 0 R >>";
  PdfBuilder whole = embedded();
  whole.stream(5, "<< >>", "BT /F1 40 Tf 10 30 Td (!AAA) Tj ET\n").object(10, fontDict);
  // A copy of the whole document in which only stream 12 is replaced. The two files thus share
  // text, widths and descriptor, and a difference in the pictures can come only from the font
  // program.
  PdfBuilder builder = whole;
  builder.stream(12, "<< /Length1 " + std::to_string(subset.size()) + " >>", subset);
  // This closes the document the subset was cut from, so the font must be fetched again below.
  load(builder);
  FPFont* f = font();
  ASSERT_NE(f, nullptr) << trvGetErrorMsg();
  FontMatchRecord* record = nullptr;
  ASSERT_EQ(fpFontFindSystemMatch(doc, f, kLiberation.c_str(), &record), 1);
  ASSERT_EQ(fpFontSubstituteSystem(doc, f, record), 0) << trvGetErrorMsg();
  const std::filesystem::path saved = dir / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(runCommand("qpdf --check " + shellQuote(saved.string())).status, 0);
  // The reference picture comes from the document with the full program, which never went through
  // the engine; the other comes from the substituted and saved one.
  ASSERT_TRUE(renderPage(whole.write(dir / "whole.pdf"), 1, 72, dir / "whole.ppm"));
  ASSERT_TRUE(renderPage(saved, 1, 72, dir / "saved.ppm"));
  EXPECT_EQ(comparePictures(readPnm(dir / "whole.ppm"), readPnm(dir / "saved.ppm"), 2), "") << "the A's drawn as A's";
  std::filesystem::remove_all(dir);
}

TEST_F(FontRepairTest, NoMatchNoSubstitute) {
  load(embedded());
  // A zeroed record is what a search without a match amounts to, with found at 0. Substituting
  // from it must fail with an error and not count as done.
  FontMatchRecord none = {};
  EXPECT_EQ(fpFontSubstituteSystem(doc, font(), &none), kErrNotAvailable);
  EXPECT_STREQ(trvGetErrorMsg(), "No matching system font");
}

}  // namespace
}  // namespace folvo::test
