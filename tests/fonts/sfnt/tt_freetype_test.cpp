// The TrueType reader and lookups over installed fonts agree with FreeType:
// units, glyph count, box, advances, post names and character maps.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/sfnt/tt_lookup_internal.h"
#include "fonts/sfnt/tt_mac_names_internal.h"
#include "outline_test_support.h"
#include "support/file_io.h"
#include "support/test_paths.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

// Fonts of Debian's fonts-dejavu-core and fonts-liberation2 packages
// (scripts/install-deps.sh): a proportional, a serif and a fixed-pitch font.
const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
};

class TTFreeType : public TTLoadTest {
 protected:
  void SetUp() override {
    TTLoadTest::SetUp();
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
  }
  void TearDown() override { FT_Done_FreeType(library_); }
  FacePtr face(const std::string& program) {
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(program.data()),
                                 static_cast<FT_Long>(program.size()), 0, &face),
              0);
    return FacePtr(face);
  }
  static std::string fontBytes(const char* path) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps.sh";
    return readFile(path);
  }

 private:
  FT_Library library_ = nullptr;
};

uint32_t u32At(const std::string& s, std::size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}
uint16_t u16At(const std::string& s, std::size_t at) { return uint16_t(uint8_t(s[at]) << 8 | uint8_t(s[at + 1])); }

// The program with its cmap cut down to the one subtable (platform, encoding).
std::string withOnlyMap(std::string program, int platform, int encoding) {
  const uint16_t tables = u16At(program, 4);
  for (uint16_t k = 0; k < tables; ++k) {
    const std::size_t entry = 12 + 16 * k;
    if (program.compare(entry, 4, "cmap") != 0) continue;
    const uint32_t cmap = u32At(program, entry + 8);
    for (uint16_t s = 0; s < u16At(program, cmap + 2); ++s) {
      const std::size_t record = cmap + 4 + 8 * s;
      if (u16At(program, record) == platform && u16At(program, record + 2) == encoding) {
        program.replace(cmap + 4, 8, program.substr(record, 8));
        program.replace(cmap + 2, 2, u16(1));
        return program;
      }
    }
  }
  ADD_FAILURE() << "no (" << platform << "," << encoding << ") map";
  return program;
}

TEST_F(TTFreeType, TablesAgree) {
  for (const char* path : kFonts) {
    SCOPED_TRACE(path);
    const std::string program = fontBytes(path);
    RawFontPtr raw = load(program);
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    FacePtr ft = face(program);
    ASSERT_NE(ft, nullptr);
    const TTTables& tt = raw->tt;
    EXPECT_EQ(tt.glyphCount, ft->num_glyphs);
    EXPECT_EQ(std::lround(tt.unitsScale * 1000), ft->units_per_EM);
    EXPECT_EQ(tt.xMin, ft->bbox.xMin);
    EXPECT_EQ(tt.yMin, ft->bbox.yMin);
    EXPECT_EQ(tt.xMax, ft->bbox.xMax);
    EXPECT_EQ(tt.yMax, ft->bbox.yMax);
    const bool fixedPitch = FT_IS_FIXED_WIDTH(ft.get());
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft.get(), FT_SFNT_HHEA));
    ASSERT_NE(hhea, nullptr);
    const FT_UInt longMetrics = fixedPitch ? 1 : hhea->number_Of_HMetrics;
    const double perEm = 1000.0 / ft->units_per_EM;
    int advanceFaults = 0, nameFaults = 0;
    for (FT_UInt glyph = 0; glyph < static_cast<FT_UInt>(tt.glyphCount); ++glyph) {
      // Glyphs past the long metrics take the last one's advance, in whole
      // units of the 1000-unit em (a fixed-pitch font: glyph 0's).
      FT_Fixed advance = 0;
      ASSERT_EQ(FT_Get_Advance(ft.get(), std::min(glyph, longMetrics - 1), FT_LOAD_NO_SCALE, &advance), 0);
      double expected = advance * perEm;
      if (glyph >= longMetrics && !fixedPitch) expected = std::trunc(expected);
      if (std::fabs(tt.metrics[glyph].advance - expected) > 0.01) ++advanceFaults;
      char name[256] = "";
      FT_Get_Glyph_Name(ft.get(), glyph, name, sizeof name);
      const char* ours = tt.glyphNames ? tt.glyphNames[glyph] : ttMacGlyphName(static_cast<int>(glyph));
      if (!ours || std::strcmp(ours, name) != 0) ++nameFaults;
    }
    EXPECT_EQ(advanceFaults, 0);
    EXPECT_EQ(nameFaults, 0);
    EXPECT_EQ(tt.glyphNames[tt.glyphCount], nullptr);
  }
}

TEST_F(TTFreeType, UnicodeMapsAgree) {
  for (const char* path : kFonts) {
    SCOPED_TRACE(path);
    const std::string program = fontBytes(path);
    RawFontPtr raw = load(program);
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(raw->tt.platform, 3);
    ASSERT_EQ(raw->tt.encoding, 1);
    FacePtr ft = face(program);
    ASSERT_EQ(FT_Select_Charmap(ft.get(), FT_ENCODING_UNICODE), 0);
    int faults = 0, mapped = 0;
    for (int code = 0; code < 0x10000; ++code) {
      int ours = ttCmapGlyphId(&raw->tt, code);
      FT_UInt theirs = FT_Get_Char_Index(ft.get(), static_cast<FT_ULong>(code));
      mapped += theirs != 0;
      if (static_cast<FT_UInt>(ours) != theirs && !(ours == -1 && theirs == 0)) ++faults;
    }
    EXPECT_EQ(faults, 0);
    EXPECT_GT(mapped, 600);
    // A simple font of WinAnsiEncoding finds each code's character.
    for (int code = 32; code < 256; ++code) {
      uint16_t unicode = fpGlyphUnicode(fpEncodingGlyphIndex(code, kEncodingWinAnsi));
      FT_UInt theirs = unicode == kNoUnicode ? 0 : FT_Get_Char_Index(ft.get(), unicode);
      if (theirs != 0) {
        EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, code, nullptr), static_cast<int>(theirs)) << code;
      }
    }
  }
}

// Fonts reduced to their Macintosh Roman map: WinAnsi codes are looked up as
// MacRoman codes (Adieresis, WinAnsi 196, is MacRoman 128).
TEST_F(TTFreeType, MacRomanMapsAgree) {
  for (const char* path : kFonts) {
    SCOPED_TRACE(path);
    const std::string program = withOnlyMap(fontBytes(path), 1, 0);
    RawFontPtr raw = load(program);
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(raw->tt.platform, 1);
    EXPECT_EQ(raw->tt.cmapFormat, 6);
    FacePtr ft = face(program);
    ASSERT_EQ(FT_Select_Charmap(ft.get(), FT_ENCODING_APPLE_ROMAN), 0);
    EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, 196, nullptr),
              static_cast<int>(FT_Get_Char_Index(ft.get(), 128)));
    for (int code = 32; code < 256; ++code) {
      int macCode = fpEncodingConvertCode(code, kEncodingWinAnsi, kEncodingMacRoman);
      FT_UInt theirs = macCode ? FT_Get_Char_Index(ft.get(), static_cast<FT_ULong>(macCode)) : 0;
      if (theirs != 0) {
        EXPECT_EQ(ttSimpleCodeToGlyphId(&raw->tt, kEncodingWinAnsi, code, nullptr), static_cast<int>(theirs)) << code;
      }
    }
  }
}

// Every glyph that FreeType finds by its post name is found by ours.
TEST_F(TTFreeType, PostNamesFindTheGlyphsFreeTypeFinds) {
  const std::string program = fontBytes(kFonts[3]);
  RawFontPtr raw = load(program);
  ASSERT_NE(raw, nullptr);
  FacePtr ft = face(program);
  for (const char* name : {"A", "Euro", "fi", "Adieresis", "space", "uni0410", "nosuchglyph"}) {
    FT_UInt theirs = FT_Get_Name_Index(ft.get(), name);
    int ours = ttPostNameIndex(&raw->tt, name);
    EXPECT_EQ(ours == -1 ? 0 : ours, static_cast<int>(theirs)) << name;
  }
}

// The name table read for the list of installed fonts gives FreeType's
// family and style names.
TEST_F(TTFreeType, FontNamesAgree) {
  for (const char* path : kFonts) {
    SCOPED_TRACE(path);
    FacePtr ft = face(fontBytes(path));
    TTFontNames names = {};
    ASSERT_EQ(fpTTReadFontFileNames(path, &names), 0) << trvGetErrorMsg();
    ASSERT_NE(names.familyName, nullptr);
    ASSERT_NE(names.styleName, nullptr);
    ASSERT_NE(names.fullName, nullptr);
    EXPECT_STREQ(names.familyName, ft->family_name);
    EXPECT_STREQ(names.styleName, ft->style_name);
    EXPECT_EQ(std::string(names.fullName).rfind(ft->family_name, 0), 0u) << names.fullName;
    fpTTFreeFontNames(&names);
  }
  TTFontNames names = {};
  EXPECT_EQ(fpTTReadFontFileNames("/nonexistent/font.ttf", &names), kErrOpenFailed);
}

// The names of a font file come from its directory and name table alone,
// however large the file; a file cut inside its directory, or before its
// name table, fails or gives what it holds, never more.
TEST_F(TTFreeType, FileNamesReadTheNameTableAlone) {
  for (const char* path : kFonts) {
    SCOPED_TRACE(path);
    const uint64_t before = trvWorkDone();
    TTFontNames names = {};
    ASSERT_EQ(fpTTReadFontFileNames(path, &names), 0) << trvGetErrorMsg();
    fpTTFreeFontNames(&names);
    EXPECT_LT(trvWorkDone() - before, std::filesystem::file_size(path) / 8);
  }
  const std::string program = fontBytes(kFonts[0]);
  std::size_t nameTable = 0;
  for (uint16_t k = 0; k < u16At(program, 4); ++k)
    if (program.compare(12 + 16 * k, 4, "name") == 0) nameTable = u32At(program, 12 + 16 * k + 8);
  ASSERT_GT(nameTable, 0u);
  const std::filesystem::path dir = scratchDir("ttnames");
  const std::filesystem::path cut = dir / "cut.ttf";
  for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{40}, nameTable + 4}) {
    writeFile(cut, program.substr(0, size));
    TTFontNames names = {};
    const int rc = fpTTReadFontFileNames(cut.c_str(), &names);
    if (rc == 0) {
      EXPECT_EQ(names.fullName, nullptr) << size;
    }
    fpTTFreeFontNames(&names);
  }
  std::filesystem::remove_all(dir);
}

// An installed program is read as far as its last table reaches: bytes
// after it are left unread.
TEST_F(TTFreeType, AnInstalledProgramIsReadToItsLastTable) {
  const std::string program = fontBytes(kFonts[3]);
  std::size_t extent = 0;
  for (uint16_t k = 0; k < u16At(program, 4); ++k)
    extent = std::max<std::size_t>(extent, u32At(program, 12 + 16 * k + 8) + u32At(program, 12 + 16 * k + 12));
  ASSERT_LE(extent, program.size());
  const std::filesystem::path dir = scratchDir("ttfileload");
  const std::filesystem::path padded = dir / "padded.ttf";
  writeFile(padded, program + std::string(1 << 20, '\0'));
  uint32_t size = 0;
  uint8_t* bytes = fpTTFileLoad(padded.c_str(), nullptr, &size);
  ASSERT_NE(bytes, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(size, extent);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), program.substr(0, extent));
  std::free(bytes);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(fpTTFileLoad("/nonexistent/font.ttf", nullptr, &size), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
}

// Every prefix of a real font's first 4 KB and a spread of longer cuts load
// or fail with an error.
TEST_F(TTFreeType, CutFontsFailCleanly) {
  const std::string program = fontBytes(kFonts[3]);
  std::vector<std::size_t> cuts;
  for (std::size_t n = 0; n < 4096; n += 13) cuts.push_back(n);
  for (std::size_t n = 4096; n < program.size(); n += program.size() / 97) cuts.push_back(n);
  for (std::size_t cut : cuts) {
    RawFontPtr raw = load(program.substr(0, cut));
    if (!raw) {
      EXPECT_NE(trvGetError(), 0) << cut;
    }
  }
}

// A real font with bytes changed at random (a fixed seed): every load
// succeeds or fails with an error, and lookups stay inside the glyph count.
TEST_F(TTFreeType, CorruptedFontsFailCleanly) {
  const std::string program = fontBytes(kFonts[3]);
  std::mt19937 random(20261214);
  int loaded = 0;
  for (int round = 0; round < 150; ++round) {
    std::string damaged = program;
    // Most rounds hit the directory and table headers, where sizes live.
    const std::size_t span = round % 3 == 0 ? damaged.size() : 4096;
    for (int k = 0; k < 6; ++k) damaged[random() % span] = static_cast<char>(random());
    RawFontPtr raw = load(damaged);
    if (!raw) {
      EXPECT_NE(trvGetError(), 0) << round;
      continue;
    }
    ++loaded;
    for (int code = 0; code < 0x10000; code += 61) {
      int glyph = ttSimpleCodeToGlyphId(&raw->tt, code % 3, code, "A");
      ASSERT_TRUE(glyph >= 0 && glyph < raw->tt.glyphCount) << round << " " << code;
    }
    ttPostNameIndex(&raw->tt, "zzz");
  }
  EXPECT_GT(loaded, 0);
}

}  // namespace
