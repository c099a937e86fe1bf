// Font records with embedded programs: the program loaded with the record,
// shared between records of one font-file stream, codes to glyphs as
// FreeType and the toolkit's lookups see them, and release.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "fonts/encoding/encoding.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/cff_builder.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "support/type1_builder.h"

using namespace folvo::test;

namespace {

const char* const kTrueType = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

class FontGlyphs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    ASSERT_TRUE(std::filesystem::exists(kTrueType)) << "run scripts/install-deps.sh";
    const std::string program = readFile(kTrueType);
    // CIDs 0..3 map to the glyphs of "A", "B", "C" and space through the
    // CIDToGIDMap (glyph ids looked up below through FreeType).
    Type1Program type1("Hand");
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .stream(10, "<< /Length1 " + std::to_string(program.size()) + " >>", program)
        .object(11, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 10 0 R >>")
        .object(12, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /Encoding /WinAnsiEncoding "
                    "/FontDescriptor 11 0 R >>")
        .object(13, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans,Bold /Encoding /WinAnsiEncoding "
                    "/FontDescriptor 11 0 R >>")
        .object(20, "<< /Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding /Identity-H "
                    "/DescendantFonts [21 0 R] >>")
        .object(21, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans /CIDSystemInfo << /Registry "
                    "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 11 0 R /CIDToGIDMap 22 0 R >>")
        .stream(22, "<< >>", cidToGidMap(program))
        .object(26, "<< /Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding 27 0 R "
                    "/DescendantFonts [21 0 R] >>")
        .stream(27, "<< /Type /CMap /CMapName /Shifted-H >>",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Shifted-H def "
                "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                "1 begincidrange <0041> <0043> 1 endcidrange endcmap "
                "CMapName currentdict /CMap defineresource pop end end")
        .object(14, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /Encoding << /Differences [65 "
                    "/uni0416 /notAName] >> /FontDescriptor 11 0 R >>")
        .object(23, "<< /Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding /Identity-H "
                    "/DescendantFonts [24 0 R] >>")
        .object(24, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans /CIDSystemInfo << /Registry "
                    "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 11 0 R /CIDToGIDMap 25 0 R >>")
        .stream(25, "<< >>", std::string("\0\0\0\0", 4) + cidToGidMap(program).substr(0, 2))
        .object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Hand /FontDescriptor 31 0 R >>")
        .object(31, "<< /Type /FontDescriptor /FontName /Hand /Flags 32 /FontFile 32 0 R >>")
        .stream(32, "<< /Length1 " + std::to_string(type1.length1()) + " /Length2 " +
                        std::to_string(type1.length2()) + " /Length3 0 >>",
                type1.text())
        .trailer("/Root 1 0 R");
    path_ = scratchDir("font_glyphs") / "fonts.pdf";
    pdf.write(path_);
    doc_.reset(fpDocOpen(path_.c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  // Glyph ids of A, B, C and space in the program, as FreeType finds them.
  std::string cidToGidMap(const std::string& program) {
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Memory_Face(fpFTLibrary(), reinterpret_cast<const FT_Byte*>(program.data()),
                                 static_cast<FT_Long>(program.size()), 0, &face),
              0);
    std::string map;
    for (char c : std::string("ABC ")) {
      FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
      gids_.push_back(static_cast<int>(glyph));
      map += static_cast<char>(glyph >> 8);
      map += static_cast<char>(glyph & 0xFF);
    }
    FT_Done_Face(face);
    return map;
  }
  FPFont* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjDict ? fpFontLoad(doc_.get(), object->v.dict) : nullptr;
  }
  FPDoc* doc() { return doc_.get(); }
  std::vector<int> gids_;

 private:
  folvo::EngineScope engine_;
  std::filesystem::path path_;
  folvo::OpenDocPtr doc_;
};

TEST_F(FontGlyphs, TrueTypeFontsLoadTheirProgramAndShareIt) {
  FPFont* regular = font(12);
  FPFont* bold = font(13);
  ASSERT_NE(regular, nullptr) << trvGetErrorMsg();
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(regular->rawFont, nullptr);
  EXPECT_EQ(regular->rawFont->kind, kRawFontTrueType);
  EXPECT_EQ(bold->rawFont, regular->rawFont);
  FT_Face face = fpFontGetFace(doc(), regular);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(fpFTFaceHasCharmap(regular), 1);
  EXPECT_EQ(regular->encodingKind, kEncodingWinAnsi);
  // Codes through the toolkit's lookups agree with FreeType's map.
  for (int code : {int('A'), int('z'), int('0'), 0xC4, 0x80}) {
    uint16_t unicode = fpGlyphUnicode(fpEncodingGlyphIndex(code, kEncodingWinAnsi));
    EXPECT_EQ(fpFontCodeToGlyphId(regular, regular->rawFont, code), static_cast<int>(FT_Get_Char_Index(face, unicode)))
        << code;
  }
  EXPECT_EQ(ttUnicodeToGlyphId(regular, regular->rawFont, 0x416), static_cast<int>(FT_Get_Char_Index(face, 0x416)));
  // Releasing one record keeps the program for the other.
  RawFont* shared = regular->rawFont;
  fpFontReleaseRawFont(doc(), doc()->fonts, regular);
  EXPECT_EQ(regular->rawFont, nullptr);
  EXPECT_EQ(regular->face, nullptr);
  EXPECT_EQ(bold->rawFont, shared);
  EXPECT_EQ(fpFontGetStoredRawFont(bold, doc()), shared);
  EXPECT_EQ(fpFontLoadRawFont(regular, nullptr), shared);
}

TEST_F(FontGlyphs, DrawsCodesAndLearnsSpaces) {
  FPFont* regular = font(12);
  ASSERT_NE(regular, nullptr);
  FT_Face face = fpFontGetFace(doc(), regular);
  ASSERT_NE(face, nullptr);
  const float matrix[4] = {24, 0, 0, 24};
  ASSERT_EQ(fpFTSetSize(face, 24, 1, matrix), 0);
  int width = 0, rows = 0;
  EXPECT_NE(fpFTGlyphByCode(doc(), regular, face, 'A', &width, &rows, FTStroke{}), nullptr) << trvGetErrorMsg();
  EXPECT_GT(width * rows, 0);
  EXPECT_EQ(fpFontIsSpaceCode(regular, ' '), 0);
  EXPECT_EQ(fpFTGlyphByCode(doc(), regular, face, ' ', &width, &rows, FTStroke{}), nullptr);
  EXPECT_EQ(fpFontIsSpaceCode(regular, ' '), 1);
  EXPECT_EQ(fpFTGlyphByCode(doc(), regular, face, 0xFFFE, &width, &rows, FTStroke{}), nullptr);
  EXPECT_EQ(width, 0);
}

TEST_F(FontGlyphs, CIDTrueTypeFontsGoThroughTheirMap) {
  FPFont* cid = font(20);
  ASSERT_NE(cid, nullptr) << trvGetErrorMsg();
  ASSERT_NE(cid->rawFont, nullptr);
  const RawFont* raw = cid->rawFont;
  EXPECT_EQ(raw->kind, kRawFontCIDTrueType);
  ASSERT_EQ(cid->cidToGlyphCount, 4);
  // The same stream as the simple fonts' program, read again for a CID font.
  EXPECT_NE(raw, font(12)->rawFont);
  for (int cidValue = 0; cidValue < 4; ++cidValue)
    EXPECT_EQ(ttCodeToGlyphId(&raw->tt, cid, cidValue), gids_[cidValue]) << cidValue;
  EXPECT_EQ(ttCodeToGlyphId(&raw->tt, cid, 4), 0);
}

// The bitmap FreeType draws for `code` of `font` at 24 pixels, empty when
// none is drawn.
std::vector<uint8_t> drawnCode(FPDoc* doc, FPFont* font, FT_Face face, int code) {
  int width = 0, rows = 0;
  const uint8_t* pixels = fpFTGlyphByCode(doc, font, face, code, &width, &rows, FTStroke{});
  return pixels ? std::vector<uint8_t>(pixels, pixels + width * rows) : std::vector<uint8_t>{};
}

std::vector<uint8_t> drawnGlyph(FPDoc* doc, FPFont* font, FT_Face face, int glyph) {
  int width = 0, rows = 0;
  const uint8_t* pixels = fpFTRenderGlyph(glyph, face, doc, 0, font, &width, &rows, FTStroke{});
  return pixels ? std::vector<uint8_t>(pixels, pixels + width * rows) : std::vector<uint8_t>{};
}

FT_Face sizedFace(FPDoc* doc, FPFont* font) {
  FT_Face face = font ? fpFontGetFace(doc, font) : nullptr;
  const float matrix[4] = {24, 0, 0, 24};
  if (face) {
    EXPECT_EQ(fpFTSetSize(face, 24, 1, matrix), 0);
  }
  return face;
}

TEST_F(FontGlyphs, DifferencesNamesFindTheirCharactersInAUnicodeMap) {
  FPFont* named = font(14);
  FT_Face face = sizedFace(doc(), named);
  ASSERT_NE(face, nullptr) << trvGetErrorMsg();
  const std::vector<uint8_t> zhe = drawnGlyph(doc(), named, face, static_cast<int>(FT_Get_Char_Index(face, 0x416)));
  ASSERT_FALSE(zhe.empty());
  EXPECT_EQ(drawnCode(doc(), named, face, 'A'), zhe);
  // A name without a character keeps the code's own lookup.
  EXPECT_EQ(drawnCode(doc(), named, face, 'B'),
            drawnGlyph(doc(), named, face, static_cast<int>(FT_Get_Char_Index(face, 'B'))));
}

// Through a Unicode map a named encoding's codes are their characters,
// also where the character is not the code: WinAnsi's 0x92 is U+2019.
TEST_F(FontGlyphs, NamedEncodingCodesFindTheirCharactersInAUnicodeMap) {
  FPFont* winAnsi = font(12);
  FT_Face face = sizedFace(doc(), winAnsi);
  ASSERT_NE(face, nullptr) << trvGetErrorMsg();
  const struct {
    int code;
    FT_ULong character;
  } rows[] = {{'A', 'A'}, {0x92, 0x2019}, {0x80, 0x20AC}, {0xE9, 0xE9}};
  for (const auto& row : rows) {
    const std::vector<uint8_t> expected =
        drawnGlyph(doc(), winAnsi, face, static_cast<int>(FT_Get_Char_Index(face, row.character)));
    ASSERT_FALSE(expected.empty()) << std::hex << row.code;
    EXPECT_EQ(drawnCode(doc(), winAnsi, face, row.code), expected) << std::hex << row.code;
  }
}

TEST_F(FontGlyphs, CIDToGIDMapSendingACIDToGlyphZeroDrawsIt) {
  FPFont* cid = font(23);
  FT_Face face = sizedFace(doc(), cid);
  ASSERT_NE(face, nullptr) << trvGetErrorMsg();
  const std::vector<uint8_t> notdef = drawnGlyph(doc(), cid, face, 0);
  ASSERT_FALSE(notdef.empty()) << "the program's glyph 0 is a box";
  EXPECT_EQ(drawnCode(doc(), cid, face, 1), notdef);
  EXPECT_EQ(drawnCode(doc(), cid, face, 2), drawnGlyph(doc(), cid, face, gids_[0]));
  // CID 0 is the program's glyph 0 too; a CID past the map is its own glyph
  // id, and nothing past the program's glyphs.
  EXPECT_EQ(drawnCode(doc(), cid, face, 0), notdef);
  const std::vector<uint8_t> quote = drawnGlyph(doc(), cid, face, 5);
  ASSERT_FALSE(quote.empty());
  EXPECT_EQ(drawnCode(doc(), cid, face, 5), quote);
  EXPECT_TRUE(drawnCode(doc(), cid, face, 0xFFFF).empty());
}

// Two CID fonts over one FontFile2 stream share the program but each maps
// its CIDs through its own CIDToGIDMap, whichever is loaded first.
TEST_F(FontGlyphs, CIDFontsSharingAProgramKeepTheirOwnMaps) {
  FPFont* shortMap = font(23);  // CIDs 0, 1 to glyph 0, CID 2 to A's glyph
  FPFont* full = font(20);      // CIDs 0..3 to the glyphs of A, B, C and space
  ASSERT_NE(shortMap, nullptr) << trvGetErrorMsg();
  ASSERT_NE(full, nullptr) << trvGetErrorMsg();
  ASSERT_NE(full->rawFont, nullptr);
  EXPECT_EQ(full->rawFont, shortMap->rawFont);
  const TTTables* tt = &full->rawFont->tt;
  const struct {
    int cid;
    int fullGlyph;
    int shortGlyph;
  } rows[] = {{0, gids_[0], 0}, {1, gids_[1], 0}, {2, gids_[2], gids_[0]}, {3, gids_[3], 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(ttCodeToGlyphId(tt, full, row.cid), row.fullGlyph) << row.cid;
    EXPECT_EQ(ttCodeToGlyphId(tt, shortMap, row.cid), row.shortGlyph) << row.cid;
  }
  FT_Face fullFace = sizedFace(doc(), full);
  FT_Face shortFace = sizedFace(doc(), shortMap);
  ASSERT_NE(fullFace, nullptr);
  ASSERT_NE(shortFace, nullptr);
  const std::vector<uint8_t> b = drawnGlyph(doc(), full, fullFace, gids_[1]);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(drawnCode(doc(), full, fullFace, 1), b);
  EXPECT_EQ(drawnCode(doc(), shortMap, shortFace, 1), drawnGlyph(doc(), shortMap, shortFace, 0));
  // Released and loaded again, a font reads its own map back.
  fpFontReleaseRawFont(doc(), doc()->fonts, full);
  EXPECT_EQ(full->cidToGlyph, nullptr);
  ASSERT_NE(fpFontLoadRawFont(full, nullptr), nullptr);
  EXPECT_EQ(ttCodeToGlyphId(tt, full, 2), gids_[2]);
  EXPECT_EQ(ttCodeToGlyphId(tt, shortMap, 2), gids_[0]);
}

TEST_F(FontGlyphs, EmbeddedCMapGivesTheCIDs) {
  FPFont* identity = font(20);
  FPFont* shifted = font(26);
  ASSERT_NE(identity, nullptr) << trvGetErrorMsg();
  ASSERT_NE(shifted, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpFontHasIdentityEncoding(identity), 1);
  EXPECT_EQ(fpFontHasIdentityEncoding(shifted), 0);
  EXPECT_EQ(fpFontCodeToCID(identity, 0x42), 0x42);
  EXPECT_EQ(fpFontCodeToCID(shifted, 0x42), 2);
  FT_Face face = sizedFace(doc(), shifted);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(drawnCode(doc(), shifted, face, 0x42), drawnGlyph(doc(), shifted, face, gids_[2]));
}

TEST_F(FontGlyphs, Type1ProgramWithoutFaceStaysWithTheFont) {
  FPFont* hand = font(30);
  ASSERT_NE(hand, nullptr) << trvGetErrorMsg();
  // The hand-made program defines its font, which FreeType cannot draw.
  ASSERT_NE(hand->rawFont, nullptr);
  EXPECT_EQ(hand->rawFont->kind, kRawFontType1);
  EXPECT_EQ(fpFontGetFace(doc(), hand), nullptr);
  EXPECT_EQ(fpFontLoadRawFont(hand, nullptr), hand->rawFont);
}

// Which codes draw a program's .notdef glyph: an embedded program shows its
// glyph 0 (a box) for a code it has no glyph for (a Type 1 or CFF program
// by name or in its own Encoding, a TrueType one in its character maps)
// and for CID 0, but a TrueType font whose whole Encoding is WinAnsi or
// MacRoman leaves a code without a name there blank, and a CID-keyed
// program a CID its charset lacks; an installed program standing in for a
// missing one draws nothing there.

// .notdef is a filled box, "A" (SID 34) a triangle; the program's own
// Encoding is the standard one, so only code 65 has a glyph. The CID-keyed
// program has the triangle as CID 36.
std::string boxedProgram(bool cid) {
  CFFFont font;
  font.cid = cid;
  font.glyphs = {type2("500 50 0 rmoveto 400 hlineto 600 vlineto -400 hlineto endchar"),
                 type2("500 50 0 rmoveto 400 0 rlineto -200 600 rlineto endchar")};
  font.charset = cid ? std::string("\0\0\x24", 3) : std::string("\0\0\x22", 3);
  return font.build();
}

// The triangle's glyph id: by its name, or its CID where glyph ids are CIDs.
int glyphOfA(FT_Face face) { return FT_IS_CID_KEYED(face) ? 36 : static_cast<int>(FT_Get_Name_Index(face, "A")); }

enum Drawn { kNothing, kBox, kA };

class FontNotdef : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    ASSERT_TRUE(std::filesystem::exists(kTrueType)) << "run scripts/install-deps.sh";
    const std::string trueType = readFile(kTrueType);
    const std::string embedded = "/FontDescriptor 11 0 R";
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .stream(10, "<< /Subtype /Type1C >>", boxedProgram(false))
        .object(11, "<< /Type /FontDescriptor /FontName /Boxed /Flags 32 /FontFile3 10 0 R >>")
        .object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Boxed " + embedded + " >>")
        .object(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Boxed " + embedded +
                        " /Encoding << /Differences [66 /A /notInTheProgram 1 /.notdef] >> >>")
        .object(22, "<< /Type /Font /Subtype /Type1 /BaseFont /Boxed " + embedded +
                        " /Encoding /WinAnsiEncoding >>")
        .stream(12, "<< /Subtype /CIDFontType0C >>", boxedProgram(true))
        .object(13, "<< /Type /FontDescriptor /FontName /Boxed /Flags 4 /FontFile3 12 0 R >>")
        .object(23, "<< /Type /Font /Subtype /Type0 /BaseFont /Boxed /Encoding /Identity-H /DescendantFonts [24 0 R] >>")
        .object(24, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Boxed /CIDSystemInfo << /Registry (Adobe) "
                    "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 13 0 R >>")
        .object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .stream(40, "<< /Length1 " + std::to_string(trueType.size()) + " >>", trueType)
        .object(41, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 40 0 R >>")
        .object(42, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 4 /FontFile2 40 0 R >>")
        .object(50, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 41 0 R >>")
        .object(51, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 42 0 R >>")
        .object(52, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 41 0 R /Encoding "
                    "<< /BaseEncoding /WinAnsiEncoding /Differences [2 /.notdef /notInTheProgram 65 /.notdef] >> >>")
        .object(53, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 41 0 R "
                    "/Encoding /WinAnsiEncoding >>")
        .object(54, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 41 0 R "
                    "/Encoding /StandardEncoding >>")
        .trailer("/Root 1 0 R");
    path_ = scratchDir("font_notdef") / "notdef.pdf";
    pdf.write(path_);
    doc_.reset(fpDocOpen(path_.c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  FPFont* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object && object->type == kObjDict ? fpFontLoad(doc_.get(), object->v.dict) : nullptr;
  }
  FPDoc* doc() { return doc_.get(); }

 private:
  folvo::EngineScope engine_;
  std::filesystem::path path_;
  folvo::OpenDocPtr doc_;
};

TEST_F(FontNotdef, EmbeddedProgramsShowTheirNotdefForCodesWithoutGlyph) {
  const struct {
    int font;
    int code;
    Drawn drawn;
    const char* why;
  } rows[] = {
      {20, 'A', kA, "the program's Encoding names A"},
      {20, 1, kBox, "no name in the program's Encoding"},
      {20, 'B', kBox, "a name the program lacks"},
      {20, 0xC1, kBox, "grave: a standard name the program lacks"},
      {21, 'B', kA, "Differences name a glyph the program has"},
      {21, 'C', kBox, "a Differences name the program lacks, nothing at the code in its Encoding"},
      {21, 1, kBox, "Differences name .notdef"},
      {22, 'A', kA, "a named encoding's name the program has"},
      {22, 0x81, kBox, "no name in WinAnsi"},
      {23, 36, kA, "a CID of the program's charset"},
      {23, 0, kBox, "CID 0"},
      {23, 5, kNothing, "a CID the program's charset lacks"},
      {50, 'A', kA, "a TrueType program's character"},
      {50, 1, kBox, "a code no character map of the program has"},
      {51, 0x1F, kBox, "a symbolic font's code no character map has"},
      {52, 1, kBox, "no name in WinAnsi under Differences"},
      {52, 2, kBox, "Differences name .notdef"},
      {52, 3, kBox, "a Differences name the program lacks"},
      {52, 'A', kA, "Differences name .notdef at a code the map has"},
      {53, 'A', kA, "a name of WinAnsi"},
      {53, 1, kNothing, "no name in WinAnsi as the whole Encoding"},
      {54, 1, kBox, "no name in the standard encoding"},
  };
  for (const auto& row : rows) {
    FPFont* record = font(row.font);
    ASSERT_NE(record, nullptr) << trvGetErrorMsg();
    FT_Face face = sizedFace(doc(), record);
    ASSERT_NE(face, nullptr) << trvGetErrorMsg();
    const std::vector<uint8_t> box = drawnGlyph(doc(), record, face, 0);
    const std::vector<uint8_t> a = drawnGlyph(doc(), record, face, glyphOfA(face));
    ASSERT_FALSE(box.empty());
    ASSERT_NE(box, a);
    const std::vector<uint8_t> drawn = drawnCode(doc(), record, face, row.code);
    const std::vector<uint8_t> expected = row.drawn == kBox ? box : row.drawn == kA ? a : std::vector<uint8_t>{};
    EXPECT_EQ(drawn, expected) << row.font << " code " << row.code << ": " << row.why;
  }
}

// An installed program standing in for Helvetica knows nothing of the
// codes it lacks: they stay blank, as its .notdef is no part of the page.
TEST_F(FontNotdef, InstalledProgramsDrawNothingForCodesTheyLack) {
  const std::filesystem::path fonts = assembledFontsDir();
  if (fonts.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
  FPFont* helvetica = font(30);
  ASSERT_NE(helvetica, nullptr) << trvGetErrorMsg();
  ASSERT_NE(fpFontLoadRawFont(helvetica, fonts.c_str()), nullptr) << trvGetErrorMsg();
  ASSERT_NE(helvetica->substitutePath, nullptr);
  FT_Face face = sizedFace(doc(), helvetica);
  ASSERT_NE(face, nullptr) << trvGetErrorMsg();
  EXPECT_FALSE(drawnCode(doc(), helvetica, face, 'A').empty());
  for (int code : {1, 0x81}) EXPECT_TRUE(drawnCode(doc(), helvetica, face, code).empty()) << code;
}

}  // namespace
