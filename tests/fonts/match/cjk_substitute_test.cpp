// Non-embedded Chinese, Japanese and Korean fonts: the collection picks the
// language, the installed font of that language draws, and each CID finds
// its glyph through the collection's Unicode. Real Japanese and simplified
// Chinese files with non-embedded fonts are the cases; their pages' ink
// against pdftoppm is in the render corpus test.
#include "fonts/match/cjk_substitute.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/list/language_fonts.h"
#include "fonts/match/cid_substitute.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_lookup_internal.h"
#include "support/page_fonts.h"
#include "font_test_support.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

TEST(CJKSubstitute, CollectionsNameTheirLanguage) {
  const struct {
    const char* ordering;
    const char* language;
  } cases[] = {{"Japan1", "ja"}, {"GB1", "zh-cn"}, {"CNS1", "zh-tw"}, {"Korea1", "ko"},
               {"Identity", nullptr}, {"japan1", nullptr}, {nullptr, nullptr}};
  for (const auto& c : cases) {
    const char* language = fpCJKOrderingLanguage(c.ordering);
    if (c.language)
      EXPECT_STREQ(language, c.language) << c.ordering;
    else
      EXPECT_EQ(language, nullptr) << (c.ordering ? c.ordering : "null");
  }
  EXPECT_EQ(fpInstalledFontForLanguage(""), nullptr);
  EXPECT_EQ(fpInstalledFontForLanguage(nullptr), nullptr);
}

// Each collection's language finds an installed font that has a glyph for a
// character of its script (scripts/install-deps.sh installs one for each).
TEST(CJKSubstitute, EachCollectionsFontCoversItsScript) {
  const struct {
    const char* ordering;
    FT_ULong character;
  } cases[] = {{"Japan1", 0x3042}, {"GB1", 0x4E2D}, {"CNS1", 0x5011}, {"Korea1", 0xAC00}};
  folvo::EngineScope engine;  // FreeType's library
  ASSERT_EQ(engine.code(), 0);
  int installed = 0;
  for (const auto& c : cases) {
    const char* path = fpInstalledFontForLanguage(fpCJKOrderingLanguage(c.ordering));
    if (!path) continue;
    ++installed;
    EXPECT_EQ(fpInstalledFontForLanguage(fpCJKOrderingLanguage(c.ordering)), path) << "asked twice";
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(fpFTLibrary(), path, 0, &face), 0) << path;
    EXPECT_GT(FT_Get_Char_Index(face, c.character), 0u) << c.ordering << " " << path;
    FT_Done_Face(face);
  }
  if (installed == 0) GTEST_SKIP() << "fontconfig lists no Chinese, Japanese or Korean TrueType font";
}

class CJKSubstituteFile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    const std::filesystem::path cmaps = assembledCMapDir();
    folder_ = assembledFontsDir();
    if (cmaps.empty() || folder_.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
    fpSetCMapDir(cmaps.c_str());
  }
  void TearDown() override {
    fpSetCMapDir(nullptr);
    trvClearError();
  }

  // The first font of the document's pages whose BaseFont is `name`.
  FPFont* fontNamed(FPDoc* doc, const char* name) {
    for (const auto& [number, dict] : pageFonts(doc)) {
      FPName* baseFont = fpDictFindName(dict, "BaseFont");
      if (baseFont && std::strcmp(baseFont->text, name) == 0) return fpFontLoad(doc, dict);
    }
    return nullptr;
  }

  folvo::EngineScope engine_;
  std::filesystem::path folder_;
};

// A non-embedded font of each file: each code's glyph is the installed
// font's own glyph of its character. "あいうえお" in EUC-JP, shown by
// MS-Gothic of Adobe-Japan1; "中文" in GBK, by a font of Adobe-GB1 named
// 黑体 (SimHei) in GBK bytes.
TEST_F(CJKSubstituteFile, ANonEmbeddedFontDrawsWithTheInstalledFontOfItsLanguage) {
  struct Shown {
    int code;
    FT_ULong character;
  };
  const struct {
    const char* file;
    const char* font;
    const char* language;
    std::vector<Shown> shown;
  } cases[] = {
      {"pdfjs/noembed-eucjp.pdf", "MS-Gothic", "ja",
       {{0xA4A2, 0x3042}, {0xA4A4, 0x3044}, {0xA4A6, 0x3046}, {0xA4A8, 0x3048}, {0xA4AA, 0x304A}}},
      {"pdfjs/issue3521.pdf", "\xBA\xDA\xCC\xE5-GBKp-EUC-H", "zh-cn", {{0xD6D0, 0x4E2D}, {0xCEC4, 0x6587}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const char* installed = fpInstalledFontForLanguage(c.language);
    const std::filesystem::path file = corpusDir() / c.file;
    if (!installed || !std::filesystem::exists(file)) {
      std::printf("skipped %s: no corpus or no installed font for %s\n", c.file, c.language);
      continue;
    }
    folvo::OpenDocPtr doc(fpDocOpen(file.c_str()));
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPFont* font = fontNamed(doc.get(), c.font);
    ASSERT_NE(font, nullptr) << trvGetErrorMsg();
    RawFont* raw = fpFontLoadRawFont(font, folder_.c_str());
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(raw->kind, kRawFontCIDTrueType);
    EXPECT_EQ(raw->substitute, 1);
    ASSERT_NE(font->substitutePath, nullptr);
    EXPECT_STREQ(font->substitutePath, installed);
    ASSERT_NE(font->face, nullptr);

    FT_Face own = nullptr;
    ASSERT_EQ(FT_New_Face(fpFTLibrary(), installed, 0, &own), 0);
    for (const auto& s : c.shown) {
      const int glyph = ttCIDToGlyphId(&raw->tt, font, fpFontCodeToCID(font, s.code));
      EXPECT_GT(glyph, 0) << std::hex << s.code;
      EXPECT_EQ(glyph, static_cast<int>(FT_Get_Char_Index(own, s.character))) << std::hex << s.code;
      int width = 0, rows = 0;
      EXPECT_NE(fpFTGlyphByCode(doc.get(), font, static_cast<FT_Face>(font->face), s.code, &width, &rows, FTStroke{}),
                nullptr);
      EXPECT_GT(width * rows, 0) << std::hex << s.code;
    }
    FT_Done_Face(own);
  }
}

class CJKSubstituteDict : public FontTest {};

// A non-embedded CID font of another collection gets no such substitute
// (an Identity font is drawn by the installed font for its name instead).
TEST_F(CJKSubstituteDict, OtherCollectionsGetNoLanguageFont) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-H /DescendantFonts [2 0 R] >>")
      .object(2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test "
                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>");
  useFile(builder);
  FPFont* font = loadFont(1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  const char* namedFont = font->substitutePath;
  EXPECT_EQ(fpFontLoadCJKSubstitute(font->dict->owner, font), nullptr);
  EXPECT_EQ(font->substitutePath, namedFont);
}

// A CIDFont dictionary that content names directly, without the Type 0
// font above it, has no descendants to take a collection from: it gets no
// language font (looking for its first descendant followed a null array).
TEST_F(CJKSubstituteDict, ACIDFontWithoutItsType0GetsNoLanguageFont) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test "
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 0 >> >>");
  useFile(builder);
  FPFont* font = loadFont(1);
  ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  CIDCollection collection = {};
  EXPECT_FALSE(fpCIDFontCollection(font, &collection));
  EXPECT_EQ(fpFontLoadCJKSubstitute(font->dict->owner, font), nullptr);
}

}  // namespace
