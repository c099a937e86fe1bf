// The composite-character table: each accented character of a standard
// font is its base letter plus its accent, the accent placed above the
// letter's top (capitals higher than small letters) or below the baseline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fonts/encoding/glyph_names.h"
#include "fonts/font/std_composites.h"

namespace {

struct CompositeCase {
  const char* font;
  const char* glyph;
  const char* base;
  const char* accent;
  bool below;
};

TEST(StdComposites, AccentedCharactersAreBaseAndAccent) {
  const CompositeCase cases[] = {
      {"Helvetica", "Aacute", "A", "acute", false},    {"Helvetica", "aacute", "a", "acute", false},
      {"Times-Roman", "ccedilla", "c", "cedilla", true}, {"Times-Bold", "Aogonek", "A", "ogonek", true},
      {"Courier", "ntilde", "n", "tilde", false},       {"Times-Italic", "iacute", "dotlessi", "acute", false},
      {"Helvetica-BoldOblique", "Zcaron", "Z", "caron", false},
  };
  for (const CompositeCase& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + c.glyph);
    const GlyphComposite* entry = fpCompositeGlyph(c.font, c.glyph);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(fpGlyphName(entry->composite), c.glyph);
    EXPECT_STREQ(fpGlyphName(entry->base), c.base);
    EXPECT_STREQ(fpGlyphName(entry->accent), c.accent);
    EXPECT_EQ(entry->baseX, 0);
    EXPECT_EQ(entry->baseY, 0);
    EXPECT_LT(std::abs(entry->accentX), 700);  // within the glyph cell
    if (c.below) EXPECT_LE(entry->accentY, 0);
    else EXPECT_GE(entry->accentY, 0);
  }
}

TEST(StdComposites, CapitalAccentsSitHigherThanSmallOnes) {
  for (const char* font : {"Helvetica", "Times-Roman", "Courier-Bold"}) {
    SCOPED_TRACE(font);
    const GlyphComposite* capital = fpCompositeGlyph(font, "Eacute");
    const GlyphComposite* small = fpCompositeGlyph(font, "eacute");
    ASSERT_TRUE(capital && small);
    EXPECT_GT(capital->accentY, small->accentY + 100);
  }
}

TEST(StdComposites, UnknownFontsAndPlainGlyphsHaveNone) {
  EXPECT_EQ(fpCompositeGlyph("Helvetica", "A"), nullptr);
  EXPECT_EQ(fpCompositeGlyph("Helvetica", "notaglyphname"), nullptr);
  EXPECT_EQ(fpCompositeGlyph("Symbol", "Aacute"), nullptr);
  EXPECT_EQ(fpCompositeGlyph("Arial", "Aacute"), nullptr);
  EXPECT_EQ(fpCompositeGlyph(nullptr, "Aacute"), nullptr);
  EXPECT_EQ(fpCompositeGlyph("Helvetica", nullptr), nullptr);
  // A caron beside a tall letter is not a centred caron.
  EXPECT_EQ(fpCompositeGlyph("Times-Roman", "dcaron"), nullptr);
}

}  // namespace
