/*
 * Checks conversions between tagged colours (a space, a component count and float components) into
 * gray, RGB or CMYK, then the calls built on such conversions: matching a reference, writing into
 * a target and comparing two colours. The conversion tests build inputs with one helper and check
 * space, count and components with another, and the expected numbers follow from simple arithmetic
 * rather than a colour profile. The last test covers the default and change colours, which are
 * shared state that lives from engine start to last stop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "colour_test_support.h"
#include "core/objects/document_raii.h"
#include "doc/colour/colour_families.h"
#include "doc/colour/colour_settings.h"
#include "doc/colour/colour_space.h"

namespace folvo::test {
namespace {

// The count comes from the list, and components past it stay zero. Nothing checks the list against
// the capacity of comps, so callers must keep it short enough.
FPColour colour(int kind, std::vector<float> values) {
  FPColour c = {};
  c.space = static_cast<uint8_t>(kind);
  c.count = static_cast<uint8_t>(values.size());
  for (size_t i = 0; i < values.size(); ++i) c.comps[i] = values[i];
  return c;
}

// The count is asserted before the loop so that values is not indexed past its end. A failed
// assert leaves only this helper, and the calling test carries on.
void expectColour(const FPColour& actual, int kind, std::vector<float> values) {
  EXPECT_EQ(actual.space, kind);
  ASSERT_EQ(actual.count, values.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(actual.comps[i], values[i], 1e-5) << "component " << i;
}

using ColourFamilyTest = ColourTest;

TEST_F(ColourFamilyTest, ToGray) {
  FPColour out;
  FPColour white = colour(kSpaceDeviceRGB, {1, 1, 1});
  fpColourToGray(&out, &white);
  expectColour(out, kSpaceDeviceGray, {1});
  FPColour cmyk = colour(kSpaceCalCMYK, {0, 0, 0, 0.5f});
  // Source and output are the same object here, so the conversion has to finish reading before it
  // overwrites. Half black gives 1 - 0.5 = 0.5.
  fpColourToGray(&cmyk, &cmyk);
  expectColour(cmyk, kSpaceDeviceGray, {0.5f});
  // Lab is passed through with its space and components unchanged, replacing the gray left in out.
  FPColour lab = colour(kSpaceLab, {0.5f, 0.5f, 0.5f});
  fpColourToGray(&out, &lab);
  expectColour(out, kSpaceLab, {0.5f, 0.5f, 0.5f});
}

TEST_F(ColourFamilyTest, ToRGBAndToCMYK) {
  FPColour out;
  FPColour calGray = colour(kSpaceCalGray, {0.25f});
  fpColourToRGB(&out, &calGray);
  expectColour(out, kSpaceDeviceRGB, {0.25f, 0.25f, 0.25f});
  // Each RGB component is 1 minus ink plus black: 1 - (0.2 + 0.5) = 0.3 for red, 1 - 0.5 for the
  // others.
  FPColour cmyk = colour(kSpaceDeviceCMYK, {0.2f, 0, 0, 0.5f});
  fpColourToRGB(&out, &cmyk);
  expectColour(out, kSpaceDeviceRGB, {0.3f, 0.5f, 0.5f});

  FPColour gray = colour(kSpaceDeviceGray, {0.25f});
  fpColourToCMYK(&out, &gray);
  expectColour(out, kSpaceDeviceCMYK, {0, 0, 0, 0.75f});
  FPColour red = colour(kSpaceCalRGB, {1, 0, 0});
  fpColourToCMYK(&out, &red);
  expectColour(out, kSpaceDeviceCMYK, {0, 1, 1, 0});
  FPColour lab = colour(kSpaceLab, {0.5f, 0.5f, 0.5f});
  fpColourToCMYK(&out, &lab);
  expectColour(out, kSpaceLab, {0.5f, 0.5f, 0.5f});
}

// The space stays Separation, but the count grows from 1 to 4 and the components land on a 0 to
// 255 scale, unlike the 0 to 1 results of the other spaces.
TEST_F(ColourFamilyTest, PatternToCMYKSetsOnlyTheComponents) {
  FPColour pattern = colour(kSpacePattern, {1, 0, 0});
  FPColour out = colour(kSpaceSeparation, {0.1f});
  fpColourToCMYK(&out, &pattern);
  EXPECT_EQ(out.space, kSpaceSeparation);
  expectColour(out, kSpaceSeparation, {0, 255, 255, 0});
}

TEST_F(ColourFamilyTest, MatchKindFollowsTheReference) {
  FPColour gray = colour(kSpaceDeviceGray, {0.5f});
  FPColour out = {};
  FPColour rgbRef = colour(kSpaceCalRGB, {0, 0, 0});
  fpColourMatchKind(&rgbRef, &gray, &out, nullptr);
  expectColour(out, kSpaceDeviceRGB, {0.5f, 0.5f, 0.5f});
  FPColour cmykRef = colour(kSpaceDeviceCMYK, {0, 0, 0, 0});
  fpColourMatchKind(&cmykRef, &gray, &out, nullptr);
  expectColour(out, kSpaceDeviceCMYK, {0, 0, 0, 0.5f});
  FPColour sepRef = colour(kSpaceSeparation, {0});
  // Starting from RGB white shows that out is really overwritten: a Separation reference calls for
  // no conversion, so the gray arrives as it is.
  out = colour(kSpaceDeviceRGB, {1, 1, 1});
  fpColourMatchKind(&sepRef, &gray, &out, nullptr);
  expectColour(out, kSpaceDeviceGray, {0.5f});
}

TEST_F(ColourFamilyTest, PutConvertedKeepsTheTargetSpace) {
  FPColour red = colour(kSpaceDeviceRGB, {1, 0, 0});
  FPColour target = colour(kSpaceDeviceCMYK, {0, 0, 0, 1});
  fpColourPutConverted(nullptr, &target, &red, nullptr);
  expectColour(target, kSpaceDeviceCMYK, {0, 1, 1, 0});

  target = colour(kSpaceCalRGB, {0, 0, 0});
  FPColour gray = colour(kSpaceDeviceGray, {0.2f});
  fpColourPutConverted(nullptr, &target, &gray, nullptr);
  expectColour(target, kSpaceCalRGB, {0.2f, 0.2f, 0.2f});

  // A zeroed target has no space to keep, so the reference decides: gray 0.2 becomes black 1 - 0.2
  // = 0.8.
  FPColour unset = {};
  FPColour cmykRef = colour(kSpaceDeviceCMYK, {0, 0, 0, 0});
  fpColourPutConverted(nullptr, &unset, &gray, &cmykRef);
  expectColour(unset, kSpaceDeviceCMYK, {0, 0, 0, 0.8f});

  // With neither target nor reference set, the source is taken over with its own space.
  FPColour bothUnset = {}, noReference = {};
  fpColourPutConverted(nullptr, &bothUnset, &red, &noReference);
  expectColour(bothUnset, kSpaceDeviceRGB, {1, 0, 0});

  // A Lab target takes the components of the colour put into its device
  // colour (RGB), as many as it has.
  FPColour lab = colour(kSpaceLab, {0.5f, 0.5f, 0.5f});
  fpColourPutConverted(nullptr, &lab, &red, nullptr);
  expectColour(lab, kSpaceLab, {1, 0, 0});
}

TEST_F(ColourFamilyTest, Differs) {
  FPColour a = colour(kSpaceDeviceRGB, {0.1f, 0.2f, 0.3f});
  FPColour b = a;
  EXPECT_EQ(fpColourDiffers(&a, &a), 0);
  EXPECT_EQ(fpColourDiffers(nullptr, nullptr), 0);
  EXPECT_EQ(fpColourDiffers(&a, nullptr), 1);
  EXPECT_EQ(fpColourDiffers(&a, &b), 0);
  // A shift of 0.00005 still counts as equal; the next step brings the total to about 0.00025,
  // which does not.
  b.comps[2] += 0.00005f;
  EXPECT_EQ(fpColourDiffers(&a, &b), 0);
  b.comps[2] += 0.0002f;
  EXPECT_EQ(fpColourDiffers(&a, &b), 1);
  FPColour gray = colour(kSpaceDeviceGray, {0.1f});
  EXPECT_EQ(fpColourDiffers(&a, &gray), 1);
  // Indexed colours are reported as different even when one is an exact copy of the other.
  FPColour indexed = colour(kSpaceIndexed, {1});
  FPColour same = indexed;
  EXPECT_EQ(fpColourDiffers(&indexed, &same), 1);
}

TEST(ColourSettings, StartValuesAndChanges) {
  FPColour blue = colour(kSpaceDeviceRGB, {0, 0, 1});
  {
    // The inner braces stop this engine before the next one starts. If both were alive together,
    // the changed settings would not be reset.
    EngineScope first;
    ASSERT_EQ(first.code(), 0);
    fpSetChangeCol(1, 0, 0);
    fpSetDefaultColour(&blue);
  }
  // A start after the last stop brings the start values back.
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  expectColour(*fpGetDefaultColour(), kSpaceDeviceRGB, {0, 0, 0});
  // Seeded with gray so that the check below can tell that a return of 0 leaves the output's space
  // alone.
  FPColour out = colour(kSpaceDeviceGray, {0.5f});
  EXPECT_EQ(fpGetChangeCol(&out), 0);
  EXPECT_EQ(out.space, kSpaceDeviceGray);

  fpSetDefaultColour(&blue);
  // Null is ignored rather than clearing the default, so blue remains.
  fpSetDefaultColour(nullptr);
  expectColour(*fpGetDefaultColour(), kSpaceDeviceRGB, {0, 0, 1});
  fpSetChangeCol(0.5f, 0.25f, 0);
  EXPECT_EQ(fpGetChangeCol(&out), 1);
  expectColour(out, kSpaceDeviceRGB, {0.5f, 0.25f, 0});
}

}  // namespace
}  // namespace folvo::test
