// FreeType faces over raw fonts' program bytes: the library of the engine,
// the charmap each kind of program gets, sizes, and programs FreeType refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/document_raii.h"
#include "core/error_status.h"
#include "fonts/ft_glue.h"
#include "support/file_io.h"

using namespace folvo::test;

namespace {

const char* const kTrueType = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// A Type 1 program of Debian's fonts-urw-base35.
const char* const kType1 = "/usr/share/fonts/X11/Type1/C059-Roman.pfb";

// Holds the engine and the program bytes; each test opens faces over raw fonts that merely point
// into those bytes.
class FTGlue : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(engine_.code(), 0); }
  // A raw font of `kind` over the file's bytes (kept by the fixture).
  RawFont rawOf(const char* path, uint8_t kind) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps.sh";
    // The raw font points into bytes_, so a second call replaces the bytes under a raw font
    // returned earlier.
    bytes_ = readFile(path);
    return bytesRaw(bytes_, kind);
  }
  // Copies nothing: the string must outlive the raw font and the faces opened from it.
  static RawFont bytesRaw(const std::string& bytes, uint8_t kind) {
    RawFont raw = {};
    raw.kind = kind;
    raw.programBytes = reinterpret_cast<const uint8_t*>(bytes.data());
    raw.programLength = static_cast<uint32_t>(bytes.size());
    return raw;
  }
  // Clears the error first, so a code read after a refusal comes from this call. It also checks
  // that a zero return and a non-null face go together.
  FT_Face open(const RawFont& raw, int hasToUnicode = 0) {
    FT_Face face = nullptr;
    trvClearError();
    int rc = fpFTOpenFace(fpFTLibrary(), &raw, hasToUnicode, &face);
    EXPECT_EQ(rc == 0, face != nullptr);
    return face;
  }
  std::string bytes_;

 private:
  folvo::EngineScope engine_;
};

// A plain TEST, because the fixture's own engine would already have started the library and the
// first check expects null. The inner scope shares the outer one's library, and its end must not
// release it.
TEST(FTLibrary, LivesFromFirstStartToLastStop) {
  EXPECT_EQ(fpFTLibrary(), nullptr);
  {
    folvo::EngineScope outer;
    FT_Library library = fpFTLibrary();
    ASSERT_NE(library, nullptr);
    {
      folvo::EngineScope inner;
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
  // Platform 3 with encoding 1 is the Windows Unicode BMP map.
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
  // With a single charmap there would be no choice for the ToUnicode flag to influence.
  ASSERT_GT(plain->num_charmaps, 1);
  FT_Face mapped = open(raw, 1);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(fpFTFaceIsAdobe(mapped), 1);
  EXPECT_EQ(fpFTFaceIsUnicode(mapped), 0);
  EXPECT_GT(fpCFFGlyphIndexByName(mapped, "A"), 0);
  EXPECT_EQ(fpCFFGlyphIndexByName(mapped, "no-such-glyph"), 0);
  fpFTCloseFace(plain);
  fpFTCloseFace(mapped);
}

TEST_F(FTGlue, RefusedProgramsLeaveNoFace) {
  const std::string garbage(4000, 'x');
  // 300 bytes hold the 12-byte sfnt header and at most 18 directory records of 16 bytes, so the
  // tables they point to are cut off. The empty program is a separate case with its own code.
  const std::string cut = readFile(kTrueType).substr(0, 300);
  struct Case {
    std::string bytes;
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
  const float identity[4] = {12, 0, 0, 12};
  ASSERT_EQ(fpFTSetSize(face, 12, 1, identity), 0);
  EXPECT_EQ(face->size->metrics.y_ppem, 12);
  // Kept to show that the three refused calls leave the last accepted size in force.
  const FT_UShort before = face->size->metrics.y_ppem;
  EXPECT_EQ(fpFTSetSize(face, 0, 1, identity), kErrInvalidArgument);
  // 1e30 times 1e9 exceeds the largest float, about 3.4e38, while 1e7 times 1e3 on the next line
  // stays finite; the two are expected to give different codes.
  EXPECT_EQ(fpFTSetSize(face, 1e30f, 1e9f, identity), kErrInvalidArgument);
  EXPECT_EQ(fpFTSetSize(face, 1e7f, 1e3f, identity), kErrOutOfRange);
  EXPECT_EQ(face->size->metrics.y_ppem, before);
  fpFTCloseFace(face);
}

}  // namespace
