// FreeType faces over raw fonts' program bytes: the library of the engine,
// the charmap each kind of program gets, sizes, and programs FreeType refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "fonts/sfnt/ft_glue.h"
#include "support/file_io.h"

using namespace folvo::test;

namespace {

const char* const kTrueType = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// A Type 1 program of Debian's fonts-urw-base35.
const char* const kType1 = "/usr/share/fonts/X11/Type1/C059-Roman.pfb";

// Keeps the engine running for the length of a test and holds the file bytes that raw fonts point
// into. The tests close their faces themselves with fpFTCloseFace, before the fixture goes away.
class FTGlue : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(engine_.code(), 0); }
  // A raw font of `kind` over the file's bytes (kept by the fixture).
  RawFont rawOf(const char* path, uint8_t kind) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps.sh";
    // Replaces the bytes of any earlier call, so a raw font from a previous rawOf must no longer
    // be used.
    bytes_ = readFile(path);
    return bytesRaw(bytes_, kind);
  }
  static RawFont bytesRaw(const std::string& bytes, uint8_t kind) {
    // Everything but the kind and the program bytes stays zero. The raw font only points at the
    // string, which has to outlive it; a temporary would leave it dangling.
    RawFont raw = {};
    raw.kind = kind;
    raw.programBytes = reinterpret_cast<const uint8_t*>(bytes.data());
    raw.programLength = static_cast<uint32_t>(bytes.size());
    return raw;
  }
  FT_Face open(const RawFont& raw, int hasToUnicode = 0) {
    FT_Face face = nullptr;
    trvClearError();
    int rc = fpFTOpenFace(fpFTLibrary(), &raw, hasToUnicode, &face);
    // Success and a face go together: a failed open must leave the pointer null, and a successful
    // one must set it.
    EXPECT_EQ(rc == 0, face != nullptr);
    return face;
  }
  std::string bytes_;

 private:
  folvo::EngineScope engine_;
};

TEST(FTLibrary, LivesFromFirstStartToLastStop) {
  // Holds only while no other engine scope is alive in the process.
  EXPECT_EQ(fpFTLibrary(), nullptr);
  {
    folvo::EngineScope outer;
    FT_Library library = fpFTLibrary();
    ASSERT_NE(library, nullptr);
    {
      folvo::EngineScope inner;
      // A nested start shares the library instead of making a second one, and the end of the inner
      // scope must not take it from the outer.
      EXPECT_EQ(fpFTLibrary(), library);
    }
    EXPECT_EQ(fpFTLibrary(), library);
  }
  EXPECT_EQ(fpFTLibrary(), nullptr);
}

TEST_F(FTGlue, TrueTypeFacesTakeTheWindowsUnicodeMap) {
  RawFont raw = rawOf(kTrueType, kRawFontTrueType);
  FT_Face face = open(raw);
  ASSERT_NE(face, nullptr) << trvGetErrorMsg();
  // Platform 3 with encoding 1 is the Windows Unicode charmap for the Basic Multilingual Plane.
  EXPECT_EQ(face->charmap->platform_id, 3);
  EXPECT_EQ(face->charmap->encoding_id, 1);
  EXPECT_EQ(fpFTFaceIsUnicode(face), 1);
  EXPECT_EQ(fpFTFaceIsAdobe(face), 0);
  EXPECT_GT(FT_Get_Char_Index(face, 'A'), 0u);
  fpFTCloseFace(face);
}

TEST_F(FTGlue, Type1FacesTakeAnAdobeMapWhenTheFontHasToUnicode) {
  RawFont raw = rawOf(kType1, kRawFontType1);
  FT_Face plain = open(raw, 0);
  ASSERT_NE(plain, nullptr) << trvGetErrorMsg();
  // With a single charmap there would be nothing to choose between, and the checks on the mapped
  // face would prove little.
  ASSERT_GT(plain->num_charmaps, 1);
  FT_Face mapped = open(raw, 1);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(fpFTFaceIsAdobe(mapped), 1);
  EXPECT_EQ(fpFTFaceIsUnicode(mapped), 0);
  EXPECT_GT(fpCFFGlyphIndexByName(mapped, "A"), 0);
  // Index 0 is the answer for an unknown name, so it cannot be told apart from a request for glyph
  // 0 itself.
  EXPECT_EQ(fpCFFGlyphIndexByName(mapped, "no-such-glyph"), 0);
  fpFTCloseFace(plain);
  fpFTCloseFace(mapped);
}

TEST_F(FTGlue, RefusedProgramsLeaveNoFace) {
  const std::string garbage(4000, 'x');
  // The first 300 bytes begin like a real font but end long before its tables do.
  const std::string cut = readFile(kTrueType).substr(0, 300);
  struct Case {
    std::string bytes;
    // Bytes that cannot be parsed and no bytes at all are told apart by their codes.
    int code;
  } cases[] = {{garbage, kErrParsing}, {cut, kErrParsing}, {"", kErrDoesNotExist}};
  for (const Case& c : cases) {
    RawFont raw = bytesRaw(c.bytes, kRawFontTrueType);
    FT_Face face = open(raw);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(trvGetError(), c.code) << trvGetErrorMsg();
  }
}

TEST_F(FTGlue, SizesFreeTypeRefusesAreErrors) {
  RawFont raw = rawOf(kTrueType, kRawFontTrueType);
  FT_Face face = open(raw);
  ASSERT_NE(face, nullptr);
  // Despite its name the matrix scales by 12 on both axes, in step with the size passed beside it.
  const float identity[4] = {12, 0, 0, 12};
  ASSERT_EQ(fpFTSetSize(face, 12, 1, identity), 0);
  EXPECT_EQ(face->size->metrics.y_ppem, 12);
  const FT_UShort before = face->size->metrics.y_ppem;
  EXPECT_EQ(fpFTSetSize(face, 0, 1, identity), kErrInvalidArgument);
  // Size times scale is 1e39 here, above the largest float of about 3.4e38. On the next line it is
  // 1e10, finite but beyond a 32-bit integer. The two are refused with different codes.
  EXPECT_EQ(fpFTSetSize(face, 1e30f, 1e9f, identity), kErrInvalidArgument);
  EXPECT_EQ(fpFTSetSize(face, 1e7f, 1e3f, identity), kErrOutOfRange);
  // A refused size leaves the one set before in force.
  EXPECT_EQ(face->size->metrics.y_ppem, before);
  fpFTCloseFace(face);
}

// A rendered glyph has its first row at the bottom and 255 where there is
// no ink: FreeType's own bitmap turned upside down and inverted.
TEST_F(FTGlue, RenderedGlyphsStartAtTheBottomRow) {
  RawFont raw = rawOf(kTrueType, kRawFontTrueType);
  FT_Face face = open(raw);
  ASSERT_NE(face, nullptr);
  const float matrix[4] = {40, 0, 0, 40};
  ASSERT_EQ(fpFTSetSize(face, 40, 1, matrix), 0);
  const FT_UInt glyph = FT_Get_Char_Index(face, 'L');
  ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
  const FT_Bitmap& theirs = face->glyph->bitmap;
  std::vector<std::vector<uint8_t>> expected;
  // `theirs` refers to the glyph slot, which the next render overwrites, so the rows are copied
  // out now.
  for (unsigned row = 0; row < theirs.rows; ++row)
    expected.emplace_back(theirs.buffer + row * theirs.pitch, theirs.buffer + row * theirs.pitch + theirs.width);
  int width = 0, rows = 0, blank = 1;
  uint8_t* pixels = fpFTRenderGlyphIndex(face, static_cast<int>(glyph), &width, &rows, FTStroke{}, &blank);
  ASSERT_NE(pixels, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(rows, static_cast<int>(expected.size()));
  EXPECT_EQ(blank, 0);
  // Rows lie `pitch` bytes apart, which can be more than the width. It is read after our render
  // because the slot then describes the new bitmap.
  const int pitch = face->glyph->bitmap.pitch;
  // With 30 rows, our row 0 is held against FreeType's row 29. Full ink, 255 there, is 0 here.
  for (int row = 0; row < rows; ++row)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(pixels[row * pitch + x], 255 - expected[rows - 1 - row][x]) << row << "," << x;
  // "L": the bottom row is its foot, ink all along; the top row only the stem.
  EXPECT_LT(pixels[width - 1], 128);
  EXPECT_EQ(pixels[(rows - 1) * pitch + width - 1], 255);
  int left = 0, bottom = 0;
  fpFTGlyphOrigin(face, &left, &bottom);
  // bitmap_top is the height of the top row above the baseline, so taking off the row count gives
  // the bottom edge: a top of 29 with 29 rows gives 0.
  EXPECT_EQ(bottom, face->glyph->bitmap_top - rows);
  // A space has no outline and no pixels.
  trvClearError();
  EXPECT_EQ(fpFTRenderGlyphIndex(face, static_cast<int>(FT_Get_Char_Index(face, ' ')), &width, &rows, FTStroke{}, &blank),
            nullptr);
  EXPECT_EQ(blank, 1);
  EXPECT_EQ(width * rows, 0);
  EXPECT_EQ(trvGetError(), 0);
  // A null result has two meanings: for the space above it came with `blank` set and no error,
  // here it comes with an error code. The index 1048576 is beyond the 16-bit glyph count of a
  // TrueType font.
  EXPECT_EQ(fpFTRenderGlyphIndex(face, 1 << 20, &width, &rows, FTStroke{}, &blank), nullptr);
  EXPECT_EQ(trvGetError(), kErrParsing);
  fpFTCloseFace(face);
}

TEST_F(FTGlue, StrokedGlyphsLiveUntilStrokeDone) {
  RawFont raw = rawOf(kTrueType, kRawFontTrueType);
  FT_Face face = open(raw);
  ASSERT_NE(face, nullptr);
  const float matrix[4] = {40, 0, 0, 40};
  ASSERT_EQ(fpFTSetSize(face, 40, 1, matrix), 0);
  const int glyph = static_cast<int>(FT_Get_Char_Index(face, 'O'));
  int width = 0, rows = 0, blank = 0;
  ASSERT_NE(fpFTRenderGlyphIndex(face, glyph, &width, &rows, FTStroke{}, &blank), nullptr);
  // Saved now because the stroked render writes to the same two variables.
  const int plainWidth = width, plainRows = rows;
  uint8_t* stroked = fpFTRenderGlyphIndex(face, glyph, &width, &rows, FTStroke{kFTStrokeRound, 3, 10}, &blank);
  ASSERT_NE(stroked, nullptr) << trvGetErrorMsg();
  EXPECT_GT(width, plainWidth + 4);
  EXPECT_GT(rows, plainRows + 4);
  // Until fpFTStrokeDone the slot itself points at the stroked pixels; afterwards it has another
  // buffer and width, so `stroked` must not be read any more.
  EXPECT_EQ(face->glyph->bitmap.buffer, stroked);
  fpFTStrokeDone();
  EXPECT_NE(face->glyph->bitmap.buffer, stroked);
  EXPECT_NE(static_cast<int>(face->glyph->bitmap.width), width);
  // Closing a face drops its pending stroked glyph.
  ASSERT_NE(fpFTRenderGlyphIndex(face, glyph, &width, &rows, FTStroke{kFTStrokeRound, 2, 10}, &blank), nullptr);
  fpFTCloseFace(face);
  // The slot went away with the face, so this call must find nothing left to put back.
  fpFTStrokeDone();
}

}  // namespace
