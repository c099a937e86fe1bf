// The EPS writer's smallest pieces of text: a glyph's code as a PostScript
// string, one glyph shown from its font or by its name, and device colours.
// Each must stay one well-formed token sequence whatever byte or value
// comes from the document.
#include <gtest/gtest.h>

#include <string>

#include "doc/colour/colour_space.h"
#include "render/eps/eps_internal.h"

namespace folvo::test {
namespace {

const FPMatrix kUpright = {12, 0, 0, 12, 0, 0};

struct StringRow {
  uint32_t code;
  const char* expected;
};

const StringRow kStrings[] = {
    {'A', "(A)"},        {0x28, "(\\()"},      {0x29, "(\\))"},    {0x5C, "(\\\\)"},
    {'\t', "(\\t)"},     {'\n', "(\\n)"},      {'\f', "(\\f)"},    {'\r', "(\\r)"},
    {0x0141, "(A)"},     {0x00, "(\\000)"},    {0xC8, "(\\310)"},  {0x7F, "(\\177)"},
};

TEST(EpsGlyphOutputTest, ACodeIsItsLowByteAsAStringThatCannotEndEarly) {
  for (const StringRow& row : kStrings) {
    std::string text;
    epsWriteString(row.code, &text);
    EXPECT_EQ(text, row.expected) << "code " << row.code;
  }
}

TEST(EpsGlyphOutputTest, AGlyphIsMovedToItsStartAndShownWithTheOperators) {
  std::string out;
  epsShowGlyph({'(', 10.25f, 20.5f, 16, 20.5f}, " show\n", &out);
  EXPECT_EQ(out, "10.250 20.500 moveto (\\() show\n");
}

TEST(EpsGlyphOutputTest, GlyphsShownByNameUseGlyphshowAndSkipCodesWithoutAName) {
  EpsFont named;
  named.glyphNames[65] = "/A";
  std::string out;
  epsWriteGlyph({65, 1, 2, 7, 2}, " show\n", named, kUpright, &out);
  epsWriteGlyph({66, 8, 2, 14, 2}, " show\n", named, kUpright, &out);
  EXPECT_EQ(out, "1.000 2.000 moveto /A glyphshow\n");
}

TEST(EpsGlyphOutputTest, ACodeNamedProgramShowsItsOwnCodesAndAccentedGlyphsInTwoParts) {
  EpsFont own;
  own.shownCodes.resize(256);
  for (int code = 0; code < 256; ++code) own.shownCodes[code] = static_cast<uint8_t>(code);
  own.shownCodes['a'] = 3;
  // 0xE1 drawn as 'a' and an accent 200 units right and 20 units up.
  own.composites[0xE1] = EpsComposite{3, 0xC2, 200, 20};
  std::string out;
  epsWriteGlyph({'a', 10, 20, 16, 20}, " show\n", own, kUpright, &out);
  epsWriteGlyph({0xE1, 10, 20, 16, 20}, " show\n", own, kUpright, &out);
  EXPECT_EQ(out,
            "10.000 20.000 moveto (\\003) show\n"
            "10.000 20.000 moveto (\\003) show\n"
            "12.400 20.240 moveto (\\302) show\n");
}

TEST(EpsGlyphOutputTest, DeletedAndUnplacedGlyphsWriteNothing) {
  const EpsFont plain;
  std::string out;
  epsWriteGlyph({kDeletedCharCode, 1, 2, 7, 2}, " show\n", plain, kUpright, &out);
  epsWriteGlyph({'B', 0, 0, 0, 0}, " show\n", plain, kUpright, &out);
  EXPECT_EQ(out, "");
  // A glyph that starts at the origin but has a width is placed.
  epsWriteGlyph({'C', 0, 0, 6, 0}, " show\n", plain, kUpright, &out);
  EXPECT_EQ(out, "0.000 0.000 moveto (C) show\n");
}

TEST(EpsGlyphOutputTest, DeviceColoursAreClampedAndEndWithSetcolor) {
  FPColour rgb = {};
  rgb.space = kSpaceDeviceRGB;
  rgb.count = 3;
  rgb.comps[0] = 1.5f;
  rgb.comps[1] = -0.25f;
  rgb.comps[2] = 0.125f;
  std::string out;
  epsSetColourSpace(&out, rgb.space);
  epsSetColour(&rgb, &out);
  EXPECT_EQ(out, "/DeviceRGB setcolorspace\n1.00000 0.00000 0.12500 setcolor\n");
  out.clear();
  epsSetColourSpace(&out, kSpaceDeviceGray);
  epsSetColourSpace(&out, kSpaceDeviceCMYK);
  EXPECT_EQ(out, "/DeviceGray setcolorspace\n/DeviceCMYK setcolorspace\n");
}

}  // namespace
}  // namespace folvo::test
