// The embedded programs of font dictionaries in a document: which stream is
// the program, how each kind is read, and sharing through the stream.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "core/objects/dict.h"
#include "core/base/alloc.h"
#include "core/objects/dict_find.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/object_table.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "fonts/font/font_file.h"
#include "cff_builder.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "support/tt_builder.h"
#include "support/type1_builder.h"

using namespace folvo::test;

namespace {

// A program whose directory names no head table, followed by bytes that a
// reader of the whole stream would decode for nothing.
std::string damagedProgram() {
  return TTBuilder().table("maxp", maxpTable(3)).build() + std::string(100000, 'j');
}

std::string cffProgram(bool cid) {
  CFFFont font;
  font.cid = cid;
  // Three glyphs that hold nothing but endchar: the tests look at how the program is recognized
  // and shared, not at outlines.
  font.glyphs.assign(3, type2("endchar"));
  return font.build();
}

// The cmap sends 0x41 and 0x42 to glyphs 1 and 2 by adding -0x40, which stays within the three
// glyphs maxp declares. The 0xFFFF segment is the end marker that a format 4 table requires.
std::string trueTypeProgram() {
  return TTBuilder()
      .table("head", headTable())
      .table("maxp", maxpTable(3))
      .table("cmap", cmapTable({{3, 1, cmapFormat4({{0x41, 0x42, -0x40, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}))
      .build();
}

// Writes one PDF with the fonts the tests read and opens it anew for each test, so no raw font
// stored on a stream carries over. Tests name fonts and streams by object number. Fonts 12 and 13
// share descriptor 11, and 161 and 162 share 163; the sharing tests depend on this.
class FontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    // Differs from the BaseFont /Outer of object 30, so a test can tell which of the two names was
    // used.
    Type1Program type1("Inner");
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .stream(10, "<< >>", trueTypeProgram())
        .object(11, "<< /Type /FontDescriptor /FontFile2 10 0 R >>")
        .object(12, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial.1.1 /FontDescriptor 11 0 R >>")
        .object(13, "<< /Type /Font /Subtype /TrueType /BaseFont /Other /FontDescriptor 11 0 R >>")
        .object(20, "<< /Type /Font /Subtype /Type0 /BaseFont /CIDF-Identity-H /DescendantFonts [21 0 R] >>")
        .object(21, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /CIDF /FontDescriptor 22 0 R >>")
        .object(22, "<< /Type /FontDescriptor /FontFile2 23 0 R >>")
        .stream(23, "<< >>", trueTypeProgram())
        .object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Outer /FontDescriptor 31 0 R >>")
        .object(31, "<< /Type /FontDescriptor /FontFile 32 0 R >>")
        .stream(32, "<< /Length1 " + std::to_string(type1.length1()) + " /Length2 " + std::to_string(type1.length2()) +
                        " /Length3 0 >>",
                type1.text())
        .object(40, "<< /Type /Font /BaseFont /NoSubtype /FontDescriptor 11 0 R >>")
        .object(41, "<< /Type /Font /Subtype /Type1 /BaseFont /Compact /FontDescriptor 42 0 R >>")
        .object(42, "<< /Type /FontDescriptor /FontFile3 43 0 R >>")
        .stream(43, "<< /Subtype /Type1C >>", "not read")
        .object(50, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .object(60, "<< /Type /Font /Subtype /Type1 /BaseFont /Test /FontDescriptor 61 0 R >>")
        .object(61, "<< /Type /FontDescriptor /FontFile3 62 0 R >>")
        .stream(62, "<< /Subtype /Type1C >>", cffProgram(false))
        .object(63, "<< /Type /Font /Subtype /Type0 /BaseFont /Test /DescendantFonts [64 0 R] >>")
        .object(64, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Test /FontDescriptor 65 0 R >>")
        .object(65, "<< /Type /FontDescriptor /FontFile3 66 0 R >>")
        .stream(66, "<< /Subtype /CIDFontType0C >>", cffProgram(true))
        .stream(160, "<< >>", damagedProgram())
        .object(161, "<< /Type /Font /Subtype /TrueType /BaseFont /A /FontDescriptor 163 0 R >>")
        .object(162, "<< /Type /Font /Subtype /TrueType /BaseFont /B /FontDescriptor 163 0 R >>")
        .object(163, "<< /Type /FontDescriptor /FontFile2 160 0 R >>")
        .stream(170, "<< >>", trueTypeProgram() + std::string(100000, 'j'))
        .object(171, "<< /Type /Font /Subtype /TrueType /BaseFont /C /FontDescriptor 172 0 R >>")
        .object(172, "<< /Type /FontDescriptor /FontFile2 170 0 R >>")
        .object(180, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /D /FontDescriptor 181 0 R /CIDToGIDMap 182 0 R >>")
        .object(181, "<< /Type /FontDescriptor /FontFile2 183 0 R >>")
        .stream(182, "<< >>", std::string(300000, '\1'))
        .stream(183, "<< >>", trueTypeProgram())
        .trailer("/Root 1 0 R");
    path_ = scratchDir("font_file") / "fonts.pdf";
    pdf.write(path_);
    doc_.reset(fpDocOpen(path_.c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  // Null when the object is missing or is no dictionary.
  FPDict* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjDict ? object->v.dict : nullptr;
  }
  // The program of the font dictionary `number`, through a font record of it.
  RawFont* load(int number) {
    // Each load gets a new, value-initialized record, so a program can only be shared through its
    // stream. A deque leaves its elements in place when it grows at the end, so pointers to
    // earlier records stay valid, which a vector would not ensure.
    records_.emplace_back();
    records_.back().dict = font(number);
    return fpFontLoadEmbeddedProgram(doc_.get(), &records_.back());
  }
  FPStream* stream(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjFile ? object->v.stream : nullptr;
  }
  void TearDown() override {
    // Raw fonts belong to the document's fonts: freed here in their stead.
    for (int number : {10, 23, 32, 62, 66, 170, 183})
      if (FPStream* file = stream(number)) fpRawFontFree(fpStreamGetRawFont(file));
    // Closed last, because the loop above reaches the raw fonts through the document's streams.
    // Streams 43 and 160 are not in its list, as their programs never load.
    doc_.reset();
  }

 private:
  // Members are destroyed in reverse order, so the engine, declared first, outlasts the document.
  folvo::EngineScope engine_;
  std::filesystem::path path_;
  folvo::OpenDocPtr doc_;
  std::deque<FPFont> records_;  // the font records the programs were read through
};

TEST_F(FontFileTest, FindsTheFontFileStream) {
  EXPECT_EQ(fpFontDictFindFontFile(font(12)), stream(10));
  EXPECT_EQ(fpFontDictFindFontFile(font(20)), stream(23));  // through the descendant
  EXPECT_EQ(fpFontDictFindFontFile(font(30)), stream(32));
  // Finding a stream does not read it: stream 43 is found although its content is no CFF program
  // and loading it fails.
  EXPECT_EQ(fpFontDictFindFontFile(font(41)), stream(43));
  EXPECT_EQ(fpFontDictFindFontFile(font(50)), nullptr);
}

// Each ".1" at the end is dropped, so "Arial.1.1" loses two of them, while "Arial.12" stays whole
// because its ending is not exactly ".1". A name that is only ".1" becomes empty, as does a null
// one.
TEST_F(FontFileTest, ProgramNames) {
  const struct {
    const char* baseFont;
    const char* name;
  } cases[] = {{"Arial.1.1", "Arial"}, {"Arial.1", "Arial"}, {"Arial.12", "Arial.12"}, {".1", ""}, {nullptr, ""}};
  for (const auto& c : cases) {
    char name[kProgramNameSize];
    fpFontProgramName(c.baseFont, name);
    EXPECT_STREQ(name, c.name);
  }
  char name[kProgramNameSize];
  // Too long for the buffer: the name is cut to kProgramNameSize - 1 characters, which leaves room
  // for the terminator.
  fpFontProgramName(std::string(300, 'x').c_str(), name);
  EXPECT_EQ(std::string(name), std::string(kProgramNameSize - 1, 'x'));
}

// Fonts 12 and 13 differ in BaseFont but lead to the same stream. The first load stores its raw
// font there, and the second must return that pointer, so the program keeps the name taken from
// the first font.
TEST_F(FontFileTest, TrueTypeProgramsAreSharedThroughTheirStream) {
  RawFont* raw = load(12);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontTrueType);
  EXPECT_EQ(raw->tt.glyphCount, 3);
  EXPECT_EQ(fpStreamGetRawFont(stream(10)), raw);
  EXPECT_STREQ(fpDictFind(raw->programDict, "FontName")->v.name->text, "Arial");
  EXPECT_EQ(load(13), raw);
}

TEST_F(FontFileTest, CIDTrueTypeAndType1Programs) {
  RawFont* cid = load(20);
  ASSERT_NE(cid, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(cid->kind, kRawFontCIDTrueType);
  // Named by the descendant that holds it, not by the Type 0 font.
  EXPECT_STREQ(fpDictFind(cid->programDict, "FontName")->v.name->text, "CIDF");
  RawFont* type1 = load(30);
  ASSERT_NE(type1, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(type1->kind, kRawFontType1);
  // The program's own font name, not the BaseFont, names what it defined.
  EXPECT_STREQ(fpDictFind(type1->programDict, "FontName")->v.name->text, "Inner");
  // A second record for the same font gets the same pointer, so Type 1 programs are shared through
  // their stream too.
  EXPECT_EQ(load(30), type1);
}

TEST_F(FontFileTest, ADamagedProgramSharedByFontsIsReadOnce) {
  // The counters may already hold earlier work, so the test compares differences and not totals.
  const uint64_t before = trvWorkDone();
  EXPECT_EQ(load(161), nullptr);
  const int code = trvGetError();
  EXPECT_EQ(code, kErrParsing);
  const uint64_t once = trvWorkDone() - before;
  trvClearError();
  const std::size_t bytes = trvHeapBytesRequested();
  EXPECT_EQ(load(162), nullptr);
  // The error was cleared in between, so the second load must set it again itself, with the same
  // code, although it does not read the program anew.
  EXPECT_EQ(trvGetError(), code);
  EXPECT_EQ(trvWorkDone() - before, once);  // nothing decoded for the second font
  // The stream holds more than 100000 bytes, so staying under 1000 rules out another copy of it.
  EXPECT_LT(trvHeapBytesRequested() - bytes, 1000u);
}

TEST_F(FontFileTest, NothingPastTheLastTableOrTheMapsLastCIDIsDecoded) {
  RawFont* raw = load(171);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  // Stream 170 has 100000 filler bytes behind the program; the length must end where the last
  // table does.
  EXPECT_EQ(raw->programLength, trueTypeProgram().size());
  // This record is filled directly and belongs to no document, so the test has to free its map
  // itself.
  FPFont cid = {};
  loadCidToGidMap(&cid, font(180));
  // The stream's 300000 bytes would make 150000 entries of two bytes, but CIDs end at 65535, so
  // 65536 entries are kept. Both bytes of an entry are 1, hence the glyph 0x0101.
  ASSERT_EQ(cid.cidToGlyphCount, 65536);
  EXPECT_EQ(cid.cidToGlyph[65535], 0x0101);
  fpFontFreeCidToGidMap(&cid);
  EXPECT_EQ(cid.cidToGlyph, nullptr);
}

TEST_F(FontFileTest, CFFPrograms) {
  RawFont* simple = load(60);
  ASSERT_NE(simple, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(simple->kind, kRawFontCFF);
  // A CIDFontType0 program is CID-keyed, whether its descendant or its
  // Type 0 font asks first.
  RawFont* cid = load(64);
  ASSERT_NE(cid, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(cid->kind, kRawFontCIDCFF);
  // Object 63 reaches stream 66 through its descendant 64 and so meets the raw font that the load
  // before stored there.
  EXPECT_EQ(load(63), cid);
}

// A null result has two meanings that only the error tells apart: 0 when there is no program to
// read, kErrParsing when there is one that cannot be read. Nothing clears the error between these
// loads, so the failing one has to come last.
TEST_F(FontFileTest, FontsWithoutAReadableProgram) {
  EXPECT_EQ(load(40), nullptr);  // no Subtype
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(load(50), nullptr);  // not embedded
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(load(41), nullptr);  // a Type1C program that is no CFF
  EXPECT_EQ(trvGetError(), kErrParsing);
  EXPECT_STREQ(trvGetErrorMsg(), "Damaged CFF program: header");
}

}  // namespace
