// The colour model conversions of the dialogs and tools, as a table of
// colours across the five models with their boundaries (black, white,
// pure cyan, magenta and yellow, hue 360), first without a colour profile
// (the converters' formulas), then with the built-in RGB and Lab ones.
#include "shell/colour_value.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "doc/colour/colour_convert.h"

namespace {

using Four = std::array<float, 4>;

// The outputs start at -1 so that one the conversion leaves unwritten cannot pass for an expected
// 0.
Four convertColour(int from, Four in, int to) {
  Four out = {-1, -1, -1, -1};
  ConvertColourModel(from, in[0], in[1], in[2], in[3], to, &out[0], &out[1], &out[2], &out[3]);
  return out;
}

std::string text(const Four& v) {
  return "(" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]) + ", " +
         std::to_string(v[3]) + ")";
}

// A margin of 0 asks for exact equality, which the tables use where the result is a whole number
// or a plain copy.
void expectNear(const Four& got, const Four& want, float within, const std::string& what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], want[i], within) << what << ": component " << i << " of " << text(got);
}

class ColourModels : public ::testing::Test {
 protected:
  // The converters that need a profile write nothing without one.
  void SetUp() override { freeColourConverters(); }
  // The converters are shared by the whole process, so the profiles one test sets up would
  // otherwise change the results of the next.
  void TearDown() override { freeColourConverters(); }
};

// Rows to follow by hand: orange's hue is 60 * 128 / 255 = 30.1176. For the light red 255, 200,
// 200 the saturation is 55 / (510 - 455), or 100 percent, where the formula for dark colours would
// divide by 455. Hue 90 with saturation 50 and lightness 75 spans 0.625 to 0.875 with red at 0.75,
// which cut to bytes gives 191, 223, 159.
TEST_F(ColourModels, ConversionsWithoutAProfile) {
  // The row of fractions counts in this unit: 254.9, 0.9, 0.9 is cut to 254, 0, 0, so black takes
  // one byte, cyan none, and magenta and yellow 255 - 1 = 254 each.
  const float third = 100.0f / 255;  // one CMYK byte in percent
  const struct Row {
    const char* what;
    int from;
    Four in;
    int to;
    Four want;
    // The margin allowed for each component; the rows that divide need a small one because of
    // float rounding.
    float within;
  } rows[] = {
      {"grey 0 is white", kModelGrey, {0, 9, 9, 9}, kModelRGB, {255, 255, 255, 0}, 0},
      {"grey 100 is black", kModelGrey, {100, 0, 0, 0}, kModelRGB, {0, 0, 0, 0}, 0},
      {"grey 50 is not truncated", kModelGrey, {50, 0, 0, 0}, kModelRGB, {127.5f, 127.5f, 127.5f, 0}, 0},
      {"white to grey", kModelRGB, {255, 255, 255, 0}, kModelGrey, {0, 0, 0, 0}, 1e-4f},
      {"black to grey", kModelRGB, {0, 0, 0, 0}, kModelGrey, {100, 0, 0, 0}, 0},
      {"red: hue 360", kModelRGB, {255, 0, 0, 0}, kModelHSB, {360, 100, 50, 0}, 1e-3f},
      {"cyan: hue 180", kModelRGB, {0, 255, 255, 0}, kModelHSB, {180, 100, 50, 0}, 1e-3f},
      {"orange: the red formula less 360", kModelRGB, {255, 128, 0, 0}, kModelHSB, {30.1176f, 100, 50, 0}, 1e-3f},
      {"magenta: blue decides over red", kModelRGB, {255, 0, 255, 0}, kModelHSB, {300, 100, 50, 0}, 1e-3f},
      {"yellow", kModelRGB, {255, 255, 0, 0}, kModelHSB, {60, 100, 50, 0}, 1e-3f},
      {"white: no saturation", kModelRGB, {255, 255, 255, 0}, kModelHSB, {0, 0, 100, 0}, 1e-3f},
      {"light: the other saturation", kModelRGB, {255, 200, 200, 0}, kModelHSB, {360, 100, 89.2157f, 0}, 1e-3f},
      {"hue 360 back to red", kModelHSB, {360, 100, 50, 0}, kModelRGB, {255, 0, 0, 0}, 0},
      {"hue 0 is red too", kModelHSB, {0, 100, 50, 0}, kModelRGB, {255, 0, 0, 0}, 0},
      {"no saturation: 127.5 truncated", kModelHSB, {200, 0, 50, 0}, kModelRGB, {127, 127, 127, 0}, 0},
      {"hue 180 is cyan", kModelHSB, {180, 100, 50, 0}, kModelRGB, {0, 255, 255, 0}, 0},
      {"a light hue", kModelHSB, {90, 50, 75, 0}, kModelRGB, {191, 223, 159, 0}, 0},
      {"black to CMYK without the converter", kModelRGB, {0, 0, 0, 0}, kModelCMYK, {0, 0, 0, 100}, 0},
      {"red to CMYK", kModelRGB, {255, 0, 0, 0}, kModelCMYK, {0, 100, 100, 0}, 1e-4f},
      {"fractions truncated before the converter", kModelRGB, {254.9f, 0.9f, 0.9f, 0}, kModelCMYK,
       {0, 254 * third, 254 * third, third}, 1e-4f},
      {"full black whatever the rest", kModelCMYK, {30, 40, 50, 100}, kModelRGB, {0, 0, 0, 0}, 0},
      {"pure cyan", kModelCMYK, {100, 0, 0, 0}, kModelRGB, {0, 255, 255, 0}, 0},
      {"pure magenta", kModelCMYK, {0, 100, 0, 0}, kModelRGB, {255, 0, 255, 0}, 0},
      {"pure yellow", kModelCMYK, {0, 0, 100, 0}, kModelRGB, {255, 255, 0, 0}, 0},
      {"50 percent is byte 127", kModelCMYK, {50, 0, 0, 0}, kModelRGB, {128, 255, 255, 0}, 0},
      {"CMYK through RGB to grey", kModelCMYK, {0, 0, 0, 100}, kModelGrey, {100, 0, 0, 0}, 0},
      {"grey through RGB to CMYK", kModelGrey, {100, 0, 0, 0}, kModelCMYK, {0, 0, 0, 100}, 0},
      {"grey through RGB to HSB", kModelGrey, {0, 0, 0, 0}, kModelHSB, {0, 0, 100, 0}, 1e-3f},
      {"HSB through RGB to CMYK", kModelHSB, {360, 100, 50, 0}, kModelCMYK, {0, 100, 100, 0}, 1e-4f},
      {"no Lab without a profile", kModelRGB, {255, 255, 255, 0}, kModelLab, {0, 0, 0, 0}, 0},
      {"nor CMYK from Lab", kModelLab, {255, 128, 128, 0}, kModelCMYK, {0, 0, 0, 0}, 0},
      {"Lab white by the formula", kModelLab, {255, 128, 128, 0}, kModelRGB, {255, 255, 255, 0}, 1},
      {"the same model copies", kModelCMYK, {1.5f, 2.5f, 3.5f, 4.5f}, kModelCMYK, {1.5f, 2.5f, 3.5f, 4.5f}, 0},
      {"RGB's unused fourth stays 0", kModelRGB, {1, 2, 3, 4}, kModelHSB, {210, 50, 0.784314f, 0}, 1e-3f},
      {"a model beyond 4 gives zeros", kModelRGB, {10, 20, 30, 0}, 5, {0, 0, 0, 0}, 0},
      {"from a model below 0", -1, {10, 20, 30, 0}, kModelRGB, {0, 0, 0, 0}, 0},
  };
  // The row's description goes along so that a failure names the colour and not just the
  // component.
  for (const Row& row : rows) expectNear(convertColour(row.from, row.in, row.to), row.want, row.within, row.what);
}

TEST_F(ColourModels, LabThroughTheBuiltInProfiles) {
  // Two nulls choose the built-in profiles, and 0 means success. It is an ASSERT because without
  // converters the conversions to Lab below would give zeros.
  ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
  // Lab is held on a byte scale here: lightness from 0 to 255, with 128 as the neutral middle of
  // the other two components. The margin of 1.5 allows for rounding to bytes in the profile
  // conversion.
  expectNear(convertColour(kModelRGB, {255, 255, 255, 0}, kModelLab), {255, 128, 128, 0}, 1.5f, "white");
  expectNear(convertColour(kModelRGB, {0, 0, 0, 0}, kModelLab), {0, 128, 128, 0}, 1.5f, "black");
  expectNear(convertColour(kModelLab, {255, 128, 128, 0}, kModelRGB), {255, 255, 255, 0}, 1.5f, "back to white");
  // There is no direct way from grey to Lab: the value passes through RGB, where grey 0 is white,
  // so the lightness must come out near 255.
  const Four grey = convertColour(kModelGrey, {0, 0, 0, 0}, kModelLab);
  EXPECT_GT(grey[0], 250) << "grey 0 through RGB is white: " << text(grey);
}

// Grey and RGB values follow the colour between those two; HSB, CMYK and
// Lab values keep their model whatever they are set from.
TEST_F(ColourModels, SetKeepsOrFollowsTheModel) {
  // held is the model before Set and given the model of the new colour. Grey set from CMYK 0, 100,
  // 100, 0 cannot stay grey without losing the red, so it becomes RGB 255, 0, 0, while a CMYK
  // value converts what it is given and stays CMYK.
  const struct Row {
    const char* what;
    int held;
    int given;
    Four colour;
    int heldAfter;
    Four want;
  } rows[] = {
      {"RGB set from grey becomes grey", kModelRGB, kModelGrey, {25, 0, 0, 0}, kModelGrey, {25, 0, 0, 0}},
      {"grey set from CMYK becomes RGB", kModelGrey, kModelCMYK, {0, 100, 100, 0}, kModelRGB, {255, 0, 0, 0}},
      {"grey set from grey stays", kModelGrey, kModelGrey, {40, 0, 0, 0}, kModelGrey, {40, 0, 0, 0}},
      {"CMYK stays CMYK", kModelCMYK, kModelGrey, {100, 0, 0, 0}, kModelCMYK, {0, 0, 0, 100}},
      {"CMYK from RGB", kModelCMYK, kModelRGB, {255, 0, 0, 0}, kModelCMYK, {0, 100, 100, 0}},
      {"HSB stays HSB", kModelHSB, kModelRGB, {0, 255, 255, 0}, kModelHSB, {180, 100, 50, 0}},
  };
  for (const Row& row : rows) {
    // The starting components 1 to 4 match no expected result, so a component that Set failed to
    // write would show.
    ColourValue value(row.held, 1, 2, 3, 4);
    value.Set(row.given, row.colour[0], row.colour[1], row.colour[2], row.colour[3]);
    EXPECT_EQ(value.model, row.heldAfter) << row.what;
    expectNear({value.c0, value.c1, value.c2, value.c3}, row.want, 1e-3f, row.what);
  }
  ColourValue hsb(kModelRGB, 0, 0, 0, 0);
  // Lightness 50 without saturation is 127.5, cut to 127 in all three components. These say
  // nothing of the hue, which is why it is stored apart.
  hsb.Set(kModelHSB, 200, 0, 50, 0);
  EXPECT_EQ(hsb.hue, 200) << "the hue given is kept while the saturation is 0";
  EXPECT_EQ(hsb.c0, 127);
}

TEST_F(ColourModels, MarkersAreStoredAloneAndNeverConverted) {
  ColourValue value(kModelCMYK, 10, 20, 30, 40);
  // A marker replaces c0 and nothing else: the model stays CMYK, not the RGB it was given in, and
  // 20, 30, 40 remain from before.
  value.Set(kModelRGB, kNoColourMarker, 5, 5, 5);
  EXPECT_EQ(value.model, kModelCMYK);
  expectNear({value.c0, value.c1, value.c2, value.c3}, {kNoColourMarker, 20, 30, 40}, 0, "only c0");
  float out[4] = {-1, -1, -1, -1};
  // Callers must look for a marker in the first output before using the others, which keep
  // whatever they held, here -1.
  value.GetAs(kModelRGB, &out[0], &out[1], &out[2], &out[3]);
  expectNear({out[0], out[1], out[2], out[3]}, {kNoColourMarker, -1, -1, -1}, 0, "GetAs writes the marker alone");
  ColourValue mixed;
  mixed.Set(kModelHSB, kMixedColourMarker, 0, 0, 0);
  EXPECT_TRUE(mixed.IsMarker());
  EXPECT_EQ(mixed.hue, kMixedColourMarker) << "a colour given in HSB keeps its c0 as the hue";
}

TEST_F(ColourModels, GetAsAndTheSliderVariants) {
  const ColourValue cmyk(kModelCMYK, 10.5f, 20, 30, 40);
  float a = 0, b = 0, c = 0, d = 0;
  // Asking for the model already held skips the conversion, so 10.5 comes back with its fraction.
  cmyk.GetAs(kModelCMYK, &a, &b, &c, &d);
  expectNear({a, b, c, d}, {10.5f, 20, 30, 40}, 0, "the held model unchanged");
  float grey = -1;
  const ColourValue white(kModelRGB, 255, 255, 255, 0);
  // Grey has one component, so a caller that wants nothing else may pass null for the rest.
  white.GetAs(kModelGrey, &grey, nullptr, nullptr, nullptr);
  EXPECT_NEAR(grey, 0, 1e-4f) << "the other outputs may be left out";
  float r = -1, g = -1, bl = -1;
  const ColourValue red(kModelRGB, 255, 0, 0, 0);
  // The arguments are the model, the index of the component to replace and its new value. Red is
  // 360, 100, 50 in HSB; with the hue set to 180 it becomes cyan, returned as RGB whatever model
  // was named.
  red.GetVariantRGB(kModelHSB, 0, 180, &r, &g, &bl);
  expectNear({r, g, bl, 0}, {0, 255, 255, 0}, 0, "hue 180 of red's saturation and lightness");
  red.GetVariantRGB(kModelRGB, 1, 128, &r, &g, &bl);
  expectNear({r, g, bl, 0}, {255, 128, 0, 0}, 0, "green replaced");
  EXPECT_EQ(red.c1, 0) << "the value itself is not changed";
}

}  // namespace
