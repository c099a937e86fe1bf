// The installed font fontconfig prefers for a family: fc-match, the
// command-line face of the same library and configuration, is the oracle.
#include "fonts/list/named_fonts.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "core/objects/document_raii.h"
#include "fonts/sfnt/ft_glue.h"
#include "support/shell.h"

namespace {

struct Wanted {
  const char* family;
  int bold;
  int italic;
  int monospaced;
};

// fc-match's best font for the family and style: "file|format|index".
std::string bestMatch(const Wanted& wanted) {
  std::string pattern = wanted.family;
  if (wanted.bold) pattern += ":bold";
  if (wanted.italic) pattern += ":italic";
  if (wanted.monospaced) pattern += ":spacing=mono";
  return folvo::test::runCommand("fc-match -f '%{file}|%{fontformat}|%{index}' " + folvo::test::shellQuote(pattern))
      .output;
}

// Names we do not have (MinionPro), names the configuration puts another
// family in place of (Arial, TimesNewRoman), and an installed family; each
// answer is a TrueType file FreeType opens, and fontconfig's own best match
// whenever that is one.
TEST(NamedFonts, TheBestTrueTypeMatchOfTheFamilyAndStyle) {
  if (!folvo::test::programAvailable("fc-match")) GTEST_SKIP() << "fc-match is not installed";
  folvo::EngineScope engine;  // FreeType's library
  ASSERT_EQ(engine.code(), 0);
  const Wanted cases[] = {{"MinionPro", 0, 0, 0},     {"Arial", 1, 0, 0},      {"TimesNewRoman", 0, 1, 0},
                          {"TimesNewRoman", 1, 1, 0}, {"DejaVuSans", 0, 0, 0}, {"MinionPro", 0, 0, 1},
                          {"MinionPro", 1, 0, 1},     {"DejaVuSans", 0, 0, 1}};
  int found = 0;
  for (const Wanted& wanted : cases) {
    SCOPED_TRACE(std::string(wanted.family) + (wanted.bold ? " bold" : "") + (wanted.italic ? " italic" : "") +
                 (wanted.monospaced ? " mono" : ""));
    const char* path = fpInstalledFontForFamily(wanted.family, wanted.bold, wanted.italic, wanted.monospaced);
    if (!path) continue;
    ++found;
    EXPECT_EQ(fpInstalledFontForFamily(wanted.family, wanted.bold, wanted.italic, wanted.monospaced), path)
        << "asked twice";
    const std::string best = bestMatch(wanted);
    const std::string trueType = "|TrueType|0";
    if (best.size() >= trueType.size() && best.compare(best.size() - trueType.size(), trueType.size(), trueType) == 0) {
      EXPECT_EQ(path + trueType, best);
    }
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(fpFTLibrary(), path, 0, &face), 0) << path;
    EXPECT_TRUE(FT_IS_SCALABLE(face) && FT_IS_SFNT(face)) << path;
    FT_Done_Face(face);
  }
  if (found == 0) GTEST_SKIP() << "fontconfig lists no TrueType font";
  EXPECT_EQ(fpInstalledFontForFamily("", 0, 0, 0), nullptr);
  EXPECT_EQ(fpInstalledFontForFamily(nullptr, 1, 1, 1), nullptr);
}

}  // namespace
