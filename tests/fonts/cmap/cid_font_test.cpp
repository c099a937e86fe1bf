// Type 0 fonts and their CIDFonts: Encoding and UCS2 CMaps, W and DW
// widths, and shown strings split into codes.
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cid_vertical.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/objects/char_string_alloc.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/text/pdf_string.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/encoding/font_unicode.h"
#include "font_test_support.h"
#include "fonts/font/raw_font.h"
#include "support/tt_builder.h"

using namespace folvo::test;

namespace {

// Wraps `blocks` in the PostScript frame that makes it a CMap of the given collection. The
// registry and ordering go unescaped between parentheses, so neither may hold an unbalanced one.
// The text states no WMode: a test that wants a vertical CMap has to say so in the stream's
// dictionary.
std::string cmapText(const std::string& registry, const std::string& ordering, const std::string& blocks) {
  return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
         "/CIDSystemInfo 3 dict dup begin /Registry (" + registry + ") def /Ordering (" + ordering +
         ") def /Supplement 0 def end def\n" + blocks +
         "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

// A CMap folder of small stand-ins: an identity encoding of the Identity
// collection, a mixed one- and two-byte encoding, and a UCS2 map.
const std::vector<std::pair<std::string, std::string>> kFolder = {
    {"Test-H", cmapText("Adobe", "Identity",
                        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                        "1 begincidrange <0000> <FFFF> 0 endcidrange")},
    {"Mixed-H", cmapText("Adobe", "Japan1",
                         "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                         "2 begincidrange <20> <7E> 1 <8140> <817E> 633 endcidrange")},
    {"Adobe-Japan1-UCS2", cmapText("Adobe", "Adobe_Japan1_UCS2",
                                   "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                   "3 beginbfrange <0001> <005F> <0020> <0005> <0005> <3042>\n"
                                   "<0279> <0279> <3000> endbfrange")},
};

// Each test starts with kFolder as its CMap folder, so an /Encoding name loads only if it is
// listed there or is made without a file, as Identity-H is.
class CIDFontTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    cmapFolder(kFolder);
  }

  // A Type 0 font (object 1) over a CIDFontType2 (object 2) with `cid`
  // entries, and `type0` entries of its own.
  FPFont* loadType0(const std::string& type0, const std::string& cid = "", const std::string& extra = "") {
    // The descendant and its Adobe-Japan1 collection are fixed here, which lets the UCS2 map of
    // kFolder be found through object 2. A test that needs a faulty /DescendantFonts, a
    // CIDFontType0 or no collection builds its own file instead.
    PdfBuilder builder;
    builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /Test /DescendantFonts [2 0 R] " + type0 + " >>")
        .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test "
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> " + cid + " >>");
    // Object 3 exists only when `extra` is given; `type0` entries may refer to it, as the
    // /ToUnicode 3 0 R of ShownStringsSplitIntoCodes does.
    if (!extra.empty()) builder.object(3, extra);
    useFile(builder);
    return loadFont(1);
  }

  // Gives the codes the font reads from `bytes`. A null result from fpFontStringToCodes also comes
  // back as an empty vector, so an expected empty vector does not tell the two apart.
  std::vector<uint16_t> split(FPFont* font, const std::string& bytes) {
    // The length is passed explicitly because a shown string may hold zero bytes, as two-byte
    // codes below 0x100 do.
    FPSTRING* string = fpStringCreate(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
    FPCharString* codes = fpFontStringToCodes(nullptr, font, string);
    std::vector<uint16_t> result;
    for (int32_t i = 0; codes && i < codes->count; ++i) result.push_back(codes->entries[i].code);
    // Both the codes and the string belong to this helper. std::free accepts null, so a failed
    // split needs no case of its own.
    std::free(codes);
    std::free(string);
    return result;
  }
};

TEST_F(CIDFontTest, AType0FontIsItsDescendantFoundByTheType0Dictionary) {
  FPFont* font = loadType0("/Encoding /Test-H");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(font->kind, kFontCIDType2);
  EXPECT_EQ(font->dict, dictOf(1));
  // The font is filed under the Type 0 dictionary, not the descendant's, so a second load of
  // object 1 finds the same record.
  EXPECT_EQ(loadFont(1), font);
  EXPECT_NE(font->encodingCMap, nullptr);
  EXPECT_EQ(font->defaultWidth, 1000.0f);
  // The Encoding CMap names Adobe-Identity, which the folder lacks; the
  // descendant's Adobe-Japan1 gives the UCS2 map.
  ASSERT_NE(font->ucs2, nullptr);
  FPCharString* codes = fpCharStringAlloc(nullptr, 2);
  // Test-H maps each code to the CID of the same number. CID 5 lies in two ranges of the UCS2 map:
  // <0001> <005F> would give U+0024, but the later <0005> <0005> must win and give U+3042. Code
  // 0x22 is only in the first: 0x20 + (0x22 - 1) = 0x41, the letter A.
  codes->entries[0].code = 5;
  codes->entries[1].code = 0x22;
  FPCharString* text = fpFontCodesToUnicode(font, codes, 1);
  EXPECT_EQ(unitsOf(text), u"\u3042A");
  std::free(codes);
  std::free(text);
  // The way back goes from the character to its CID by the UCS2 map, then to a code by the
  // Encoding CMap: U+3042, CID 5, code 5. U+4E00 is in no range of the map, which gives -1 and not
  // code 0.
  EXPECT_EQ(fpFontUnicodeToCode(font, 0x3042), 5);
  EXPECT_EQ(fpFontUnicodeToCode(font, 0x4E00), -1);
}

// Identity-H is made without the CMap folder: a font that names it and has
// no ToUnicode still reads its text as two-byte codes, and the UCS2 map of
// its descendant's collection still gives the characters.
TEST_F(CIDFontTest, AnIdentityFontReadsWithoutItsCMapFile) {
  FPFont* font = loadType0("/Encoding /Identity-H");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  ASSERT_NE(font->encodingCMap, nullptr);
  // The string starts with a zero byte, so its length of 6 has to be stated; built from the bare
  // literal it would be empty. The code 0x8140 shows that both bytes are joined, high byte first.
  EXPECT_EQ(split(font, std::string("\x00\x05\x81\x40\x00\x22", 6)), (std::vector<uint16_t>{5, 0x8140, 0x22}));
  EXPECT_EQ(fpFontCodeToCID(font, 0x8140), 0x8140);
  ASSERT_NE(font->ucs2, nullptr);
  EXPECT_EQ(fpFontUnicodeToCode(font, 0x3042), 5);
}

TEST_F(CIDFontTest, Type0FailuresAreClean) {
  // Every row must fail with its own code and message. Object 2 is a usable descendant, so the row
  // without /Encoding fails for that alone. The last two rows make loops: object 1 as its own
  // descendant, and object 1 to object 3 and back. Each ends at the subtype check, since a Type 0
  // font is not a CIDFont, and not in endless recursion.
  struct Row {
    const char* type0;
    int code;
    const char* message;
  } rows[] = {
      {"/Encoding /Test-H /DescendantFonts 5", kErrTypeCheck, "/DescendantFonts"},
      {"/Encoding /Test-H /DescendantFonts []", kErrTypeCheck, "Descendant font must be a CIDFont dictionary"},
      {"/DescendantFonts [2 0 R]", kErrMissingKey, "/Encoding missing from CID font"},
      {"/Encoding /Test-H /DescendantFonts [1 0 R]", kErrTypeCheck, "Descendant font must be a CIDFont dictionary"},
      {"/Encoding /Test-H /DescendantFonts [3 0 R]", kErrTypeCheck, "Descendant font must be a CIDFont dictionary"},
  };
  for (const Row& row : rows) {
    PdfBuilder builder;
    builder.object(1, std::string("<< /Type /Font /Subtype /Type0 /BaseFont /T ") + row.type0 + " >>")
        .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /T >>")
        .object(3, "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding /Test-H /DescendantFonts [1 0 R] >>");
    useFile(builder);
    EXPECT_EQ(loadFont(1), nullptr) << row.type0;
    EXPECT_EQ(trvGetError(), row.code) << row.type0;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.type0;
    // A failed load must not leave a half-made font on the document's list, where a later load of
    // the same dictionary could find it.
    EXPECT_EQ(doc->fonts, nullptr) << row.type0;
  }
  // Only the Type 0 dictionary lacks /BaseFont here. The name in the descendant does not stand in
  // for it, and the load fails. The expected message ends in a newline, unlike those of the rows
  // above.
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /Encoding /Test-H /DescendantFonts [2 0 R] >>")
      .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /T >>");
  useFile(builder);
  EXPECT_EQ(loadFont(1), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "BaseFont missing from type 0 font\n");
}

TEST_F(CIDFontTest, EncodingsThatCannotLoadLeaveTheFontWithoutThem) {
  // A name that is not in the folder, a name that decodes to a/Test-H (#2F is a slash), and an
  // object that is neither a name nor a stream. None of them fails the font.
  for (const char* encoding : {"/Encoding /NoSuchCMap", "/Encoding /a#2FTest-H", "/Encoding 5"}) {
    FPFont* font = loadType0(encoding);
    ASSERT_NE(font, nullptr) << encoding << ": " << trvGetErrorMsg();
    EXPECT_EQ(font->encodingCMap, nullptr) << encoding;
    // The descendant still names Adobe-Japan1 and the folder still holds its UCS2 map, yet without
    // an Encoding CMap the font gets no UCS2 map either.
    EXPECT_EQ(font->ucs2, nullptr) << encoding;
  }
}

// A Type 0 font's program is read when the font loads.
TEST_F(CIDFontTest, AType0FontLoadsItsProgram) {
  // Just enough tables for the program to be read. The cmap has a single segment, for 0xFFFF, the
  // one that format 4 requires at its end.
  const std::string program = TTBuilder()
                                  .table("head", headTable())
                                  .table("maxp", maxpTable(3))
                                  .table("cmap", cmapTable({{3, 1, cmapFormat4({{0xFFFF, 0xFFFF, 1, 0}})}}))
                                  .build();
  // Two chains in one file, alike but for the program: objects 1 to 4 end in the TrueType data
  // above, objects 5 to 8 in plain text.
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding /Test-H /DescendantFonts [2 0 R] >>")
      .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /T /FontDescriptor 3 0 R >>")
      .object(3, "<< /Type /FontDescriptor /FontFile2 4 0 R >>")
      .stream(4, "<< >>", program)
      .object(5, "<< /Type /Font /Subtype /Type0 /BaseFont /U /Encoding /Test-H /DescendantFonts [6 0 R] >>")
      .object(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /U /FontDescriptor 7 0 R >>")
      .object(7, "<< /Type /FontDescriptor /FontFile2 8 0 R >>")
      .stream(8, "<< >>", "not a TrueType program");
  useFile(builder);
  FPFont* font = loadFont(1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  ASSERT_NE(font->rawFont, nullptr);
  EXPECT_EQ(font->rawFont->kind, kRawFontCIDTrueType);
  FPFont* broken = loadFont(5);  // a program that cannot be read does not fail the font
  ASSERT_NE(broken, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(broken->rawFont, nullptr);
}

TEST_F(CIDFontTest, EmbeddedEncodingCMaps) {
  // The descendant has no CIDSystemInfo, so the collection can come only from the CMap stream.
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding 3 0 R /DescendantFonts [2 0 R] >>")
      .object(2, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /T /W [1 [500 600]] >>")
      .stream(3, "<< /Type /CMap /CMapName /Embedded >>",
              cmapText("Adobe", "Japan1",
                       "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                       "1 begincidrange <41> <42> 1 endcidrange"));
  useFile(builder);
  FPFont* font = loadFont(1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(font->kind, kFontCIDType0);
  ASSERT_NE(font->encodingCMap, nullptr);
  EXPECT_NE(font->ucs2, nullptr);  // Adobe-Japan1-UCS2 from the CMap's own CIDSystemInfo
  // The codespace decides the length of each code: 0x41 and 0x42 lie in <00> <80> and stand alone,
  // while 0x81 opens a two-byte code of <8140> <9FFC>. That 0x8140 has no CID in this CMap does
  // not matter to the split.
  EXPECT_EQ(split(font, "AB\x81\x40"), (std::vector<uint16_t>{0x41, 0x42, 0x8140}));
  // The width is looked up by CID, not by code: B is 0x42, which the range <41> <42> maps to CID
  // 2, the second width of the list that starts at CID 1. C is in the codespace but in no CID
  // range, and gets the default of 1000.
  EXPECT_EQ(fpFontCIDWidth(font, 'B'), 600);
  EXPECT_EQ(fpFontCIDWidth(font, 'C'), 1000);
}

TEST_F(CIDFontTest, WidthsOfCIDs) {
  FPFont* font = loadType0("/Encoding /Test-H", "/W [1 [500 600] 10 20 700]");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  // Test-H maps a code to the CID of the same number, so the codes here can be read as CIDs. Both
  // forms of /W are met: a list from CID 1, and a range whose two ends, 10 and 20, count as
  // inside.
  struct Row {
    int code, width;
  } rows[] = {{1, 500}, {2, 600}, {3, 1000}, {10, 700}, {15, 700}, {20, 700}, {30, 1000}, {0x4E00, 1000}};
  for (const Row& row : rows) EXPECT_EQ(fpFontCIDWidth(font, row.code), row.width) << row.code;
  EXPECT_EQ(font->cidWidthCache[2], 600);

  // The list from 65534 runs past the last CID: 65535 takes the second width, 2, and the two left
  // over are dropped without failing the load. An empty list sets no width, so CID 0 falls back to
  // /DW. Fractions are cut, not rounded: 333.7 gives 333. In the last two rows CID 45 lies in all
  // three ranges and takes the first, while 35 is outside 40 to 50 and takes the second.
  struct DWRow {
    const char* entries;
    int code, width;
  } dwRows[] = {
      {"/DW 800", 30, 800},
      {"/DW 800.5", 30, 1000},  // only an integer DW counts
      {"/W [65534 [1 2 3 4]]", 0xFFFF, 2},
      {"/W [0 []] /DW 7", 0, 7},
      {"/W [5 9 333.7]", 7, 333},
      {"/W [1 [100 200 300] 2 10 999 2 [500]]", 2, 200},  // overlapping ranges: the first holding a CID decides
      {"/W [1 [100 200 300] 2 10 999 2 [500]]", 5, 999},
      {"/W [40 50 1 10 60 2 30 45 3]", 45, 1},  // out of order
      {"/W [40 50 1 10 60 2 30 45 3]", 35, 2},
  };
  for (const DWRow& row : dwRows) {
    font = loadType0("/Encoding /Test-H", row.entries);
    ASSERT_NE(font, nullptr) << row.entries << ": " << trvGetErrorMsg();
    EXPECT_EQ(fpFontCIDWidth(font, row.code), row.width) << row.entries;
  }

  // These faults fail the whole font, unlike a list that merely runs past 65535. A first CID with
  // nothing after it gets the same message as one followed by a name, and 70000 is refused both as
  // the start of a list and as the end of a range.
  struct BadRow {
    const char* w;
    int code;
    const char* message;
  } badRows[] = {
      {"/W [1.5 [500]]", kErrTypeCheck, "Width Range low should be integer"},
      {"/W [1 /x 3]", kErrTypeCheck, "Width Range high should be integer"},
      {"/W [1]", kErrTypeCheck, "Width Range high should be integer"},
      {"/W [70000 [1]]", kErrOutOfRange, "CID 70000 out of range"},
      {"/W [1 70000 5]", kErrOutOfRange, "CID 70000 out of range"},
  };
  for (const BadRow& row : badRows) {
    EXPECT_EQ(loadType0("/Encoding /Test-H", row.w), nullptr) << row.w;
    EXPECT_EQ(trvGetError(), row.code) << row.w;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.w;
  }
}

TEST_F(CIDFontTest, VerticalFontsAndTheirMetrics) {
  struct ModeRow {
    const char* encoding;
    int vertical;
  } modes[] = {{"/Identity-V", 1}, {"/Identity-H", 0}, {"/Test-H", 0}, {"3 0 R", 1}};
  // Object 3 is in every file but used only by the last row. Its CMap text has no WMode, so the 1
  // expected there can come only from the stream's dictionary.
  for (const ModeRow& row : modes) {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding " + std::string(row.encoding) +
                          " /DescendantFonts [2 0 R] >>")
        .object(2, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /T >>")
        .stream(3, "<< /Type /CMap /CMapName /Embedded-V /WMode 1 >>",
                cmapText("Adobe", "Japan1", "1 begincodespacerange <0000> <FFFF> endcodespacerange"));
    useFile(builder);
    FPFont* font = loadFont(1);
    ASSERT_NE(font, nullptr) << row.encoding << ": " << trvGetErrorMsg();
    EXPECT_EQ(font->vertical, row.vertical) << row.encoding;
  }

  // Expected values are in the order w1, vx, vy, while /DW2 gives vy before w1: [900 -1200]
  // becomes w1 -1200 and vy 900, with vx half of 600. /W2 groups are already in the order w1, vx,
  // vy, so CID 2 takes the second three of its list. CID 10, one past the range 5 to 9, has no /W
  // entry either: vx is half of 1000.
  struct MetricsRow {
    const char* cid;
    int code;
    FPVerticalMetrics expected;
  } rows[] = {
      {"/W [1 [500 600]]", 1, {-1000, 250, 880}},  // DW2's defaults, vx half the width
      {"/W [1 [500 600]] /DW2 [900 -1200]", 2, {-1200, 300, 900}},
      {"/W2 [1 [-800 300 700 -900 310 710]]", 2, {-900, 310, 710}},
      {"/W2 [5 9 -700 400 800]", 7, {-700, 400, 800}},
      {"/W2 [5 9 -700 400 800]", 10, {-1000, 500, 880}},
      {"/W2 [5 9 -700 400 800 /bad 20 30]", 9, {-700, 400, 800}},  // a faulty group ends the reading
  };
  for (const MetricsRow& row : rows) {
    FPFont* font = loadType0("/Encoding /Identity-V", row.cid);
    ASSERT_NE(font, nullptr) << row.cid << ": " << trvGetErrorMsg();
    const FPVerticalMetrics metrics = fpFontVerticalMetrics(font, row.code);
    EXPECT_FLOAT_EQ(metrics.w1, row.expected.w1) << row.cid;
    EXPECT_FLOAT_EQ(metrics.vx, row.expected.vx) << row.cid;
    EXPECT_FLOAT_EQ(metrics.vy, row.expected.vy) << row.cid;
  }
}

TEST_F(CIDFontTest, TheSpaceOfACIDFont) {
  FPFont* font = loadType0("/Encoding /Mixed-H", "/W [1 [250]]");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontUnicodeToCode(font, 0x20), 0x20);  // U+0020 is CID 1, code 0x20
  // 0xFFFE is outside both codespace ranges of Mixed-H, yet it must get 250, the width of the
  // space's CID 1, and not the default. Code 0x8140 is CID 633, which the UCS2 map gives as
  // U+3000; that other space has no /W entry and keeps 1000.
  EXPECT_EQ(fpFontCIDWidth(font, 0xFFFE), 250);
  EXPECT_EQ(fpFontCIDWidth(font, 0x8140), 1000);
}

TEST_F(CIDFontTest, ShownStringsSplitIntoCodes) {
  FPFont* mixed = loadType0("/Encoding /Mixed-H", "", "<< >>");
  ASSERT_NE(mixed, nullptr);
  // The literal is broken before B because a hex escape takes every hex digit that follows: \x40B
  // would be read as one number.
  EXPECT_EQ(split(mixed, "A\x81\x40" "B"), (std::vector<uint16_t>{0x41, 0x8140, 0x42}));
  EXPECT_EQ(split(mixed, ""), std::vector<uint16_t>{});
  EXPECT_EQ(fpFontStringToCodes(nullptr, nullptr, nullptr), nullptr);

  // With neither an Encoding CMap nor a ToUnicode CMap there is no codespace to split by, and each
  // byte becomes a code.
  FPFont* identity = loadType0("/Encoding /NoSuchCMap /ToUnicode 3 0 R", "",
                               "<< >>");  // not a stream: no ToUnicode
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(split(identity, "\x12\x34\x56"), (std::vector<uint16_t>{0x12, 0x34, 0x56}));

  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding /NoSuchCMap /DescendantFonts [2 0 R] "
                    "/ToUnicode 3 0 R >>")
      .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /T >>")
      .stream(3, "<< >>", cmapText("Adobe", "UCS", "1 begincodespacerange <0000> <FFFF> endcodespacerange"));
  useFile(builder);
  FPFont* withToUnicode = loadFont(1);
  ASSERT_NE(withToUnicode, nullptr);
  ASSERT_NE(withToUnicode->toUnicode, nullptr);
  // Without an Encoding CMap the codespace of ToUnicode sets the code length. The last byte, 0x56,
  // is half a code and is dropped, neither padded nor returned alone.
  EXPECT_EQ(split(withToUnicode, "\x12\x34\x56"), (std::vector<uint16_t>{0x1234}));

  PdfBuilder simpleFile;
  simpleFile.object(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  useFile(simpleFile);
  FPFont* simple = loadFont(1);
  ASSERT_NE(simple, nullptr);
  // The same bytes that make one code in Mixed-H are two codes in a simple font.
  EXPECT_EQ(split(simple, "\x81\x40"), (std::vector<uint16_t>{0x81, 0x40}));
}

// Fonts that name one CMap file or one CMap stream share the record read
// for the first: a thousand small font dictionaries naming a large CMap
// read it once.
TEST_F(CIDFontTest, FontsNamingOneCMapShareIt) {
  // Both fonts get a descendant of their own with the same text. They share the Encoding by its
  // name, the UCS2 map by the collection and ToUnicode by its stream, object 3, while the fonts
  // themselves stay separate records.
  const std::string descendant = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /T "
                                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> >>";
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /A /Encoding /Mixed-H /DescendantFonts [2 0 R] "
                    "/ToUnicode 3 0 R >>")
      .object(2, descendant)
      .stream(3, "<< >>", cmapText("Adobe", "UCS", "1 begincodespacerange <0000> <FFFF> endcodespacerange"))
      .object(4, "<< /Type /Font /Subtype /Type0 /BaseFont /B /Encoding /Mixed-H /DescendantFonts [5 0 R] "
                 "/ToUnicode 3 0 R >>")
      .object(5, descendant);
  useFile(builder);
  FPFont* first = loadFont(1);
  FPFont* second = loadFont(4);
  ASSERT_TRUE(first && second) << trvGetErrorMsg();
  ASSERT_NE(first, second);
  ASSERT_NE(first->encodingCMap, nullptr);
  EXPECT_EQ(first->encodingCMap, second->encodingCMap);
  ASSERT_NE(first->ucs2, nullptr);
  EXPECT_EQ(first->ucs2, second->ucs2);
  ASSERT_NE(first->toUnicode, nullptr);
  EXPECT_EQ(first->toUnicode, second->toUnicode);
  EXPECT_EQ(first->toUnicode->refs, 3);  // the two fonts and the document's shelf
}

// The predefined CMaps of the assembled folder, as real Japanese fonts use them.
TEST_F(CIDFontTest, PredefinedCMapsOfAJapaneseFont) {
  std::filesystem::path dir = assembledCMapDir();
  if (dir.empty()) GTEST_SKIP() << "the CMap folder is not assembled (scripts/prepare-data.sh)";
  // This replaces the folder chosen in SetUp and has to come before loadType0, because the CMaps
  // are read while the font loads.
  fpSetCMapDir(dir.string().c_str());
  FPFont* font = loadType0("/Encoding /UniJIS-UCS2-H");
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  ASSERT_NE(font->encodingCMap, nullptr);
  ASSERT_NE(font->ucs2, nullptr);
  FPCharString* codes = fpCharStringAlloc(nullptr, 3);
  // In UniJIS-UCS2-H the codes are themselves UCS-2 values, so going to CIDs and on to Unicode
  // must give the same three characters back.
  codes->entries[0].code = 0x3042;
  codes->entries[1].code = 0x4E00;
  codes->entries[2].code = 0x41;
  FPCharString* text = fpFontCodesToUnicode(font, codes, 1);
  EXPECT_EQ(unitsOf(text), u"\u3042\u4E00A");
  std::free(codes);
  std::free(text);
  // CID 1200 is also the Kangxi radical U+2F00, the lowest code that shows it.
  EXPECT_EQ(fpFontUnicodeToCode(font, 0x4E00), 0x2F00);

  FPFont* rksj = loadType0("/Encoding /90ms-RKSJ-H");
  ASSERT_NE(rksj, nullptr);
  // In this Shift-JIS encoding 0x82 opens a two-byte code, but 0xB1 is a half-width katakana of
  // one byte. A high byte alone does not mean that a second one follows.
  EXPECT_EQ(split(rksj, "A\x82\xa0\xb1"), (std::vector<uint16_t>{0x41, 0x82A0, 0xB1}));
}

}  // namespace

namespace {

// Memory running out anywhere in the load of a Type 0 font with its CMaps
// fails the load and leaves nothing behind.
TEST_F(CIDFontTest, RunningOutOfMemoryFailsCleanly) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding /Mixed-H /DescendantFonts [2 0 R] "
                    "/ToUnicode 3 0 R >>")
      .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /T /W [1 [250 300] 5 9 700] "
                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> >>")
      .stream(3, "<< >>", cmapText("Adobe", "UCS", "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                                   "1 beginbfchar <0020> <0020> endbfchar"));
  useFile(builder);
  // Fetched before any limit is set, so that only allocations of the font load itself can fail.
  FPDict* type0 = dictOf(1);
  FPFont* font = nullptr;
  // The limit rises by one for each try, so the failure moves through the load one allocation at a
  // time until a font comes back. That can happen before everything fits, since a CMap that fails
  // to load does not fail the font; hence the two widths allowed at the end.
  for (long limit = 0; limit < 400 && !font; ++limit) {
    trvSetAllocationLimit(limit);
    font = fpFontLoad(doc, type0);
    // The limit is lifted before any check, so that the checks and their messages are not starved
    // of memory too.
    trvSetAllocationLimit(-1);
    // Holds after a failed try and after the successful one: a CMap still current here would be
    // carried into the next load.
    EXPECT_EQ(fpCMapCurrent(), nullptr) << limit;
    if (!font) {
      EXPECT_TRUE(doc->fonts == nullptr || doc->fonts->dict != type0) << limit;
    }
  }
  // Fails if 400 tries were not enough; a load that comes to need more allocations than that calls
  // for a higher bound in the loop.
  ASSERT_NE(font, nullptr);
  // A CMap that could not be loaded leaves the font without it, as a
  // missing file does; with it, code 0x21 is CID 2.
  EXPECT_EQ(fpFontCIDWidth(font, 0x21), font->encodingCMap ? 300 : 1000);
}

}  // namespace
