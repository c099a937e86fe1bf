// The picker's colours from and to the page's colour records: each device
// kind in its model, components truncated, other spaces reduced to a
// device colour, markers, and the kind a record takes when written.
#include "shell/picker_colours.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Components left out of the braces are zero, and so is the rest of the record, so spaceInfo stays
// null unless a test sets it. The count is given apart from the array and must match the space by
// hand.
FPColour pickerRecord(uint8_t space, std::array<float, 4> comps, uint8_t count) {
  FPColour colour{};
  colour.space = space;
  colour.count = count;
  for (int i = 0; i < 4; ++i) colour.comps[i] = comps[static_cast<size_t>(i)];
  return colour;
}

TEST(PickerColours, PageColoursInTheModelOfTheirKind) {
  // Grey is turned from lightness into ink: 0.25 gives (1 - 0.25) * 100 = 75. CMYK is shown in
  // percent and RGB from 0 to 255. Fractions are cut, not rounded: 0.255 shows as 25, and 0.5 *
  // 255 = 127.5 as 127. A pattern has no components and shows as grey 0.
  const struct {
    FPColour colour;
    int model;
    std::array<float, 4> shown;
  } cases[] = {
      {pickerRecord(kSpaceDeviceGray, {0.25f}, 1), kModelGrey, {75, 0, 0, 0}},
      {pickerRecord(kSpaceCalGray, {0.333f}, 1), kModelGrey, {66, 0, 0, 0}},
      {pickerRecord(kSpaceDeviceCMYK, {0.5f, 0.255f, 0, 1}, 4), kModelCMYK, {50, 25, 0, 100}},
      {pickerRecord(kSpaceCalCMYK, {0, 0, 0.999f, 0}, 4), kModelCMYK, {0, 0, 99, 0}},
      {pickerRecord(kSpaceDeviceRGB, {1, 0.5f, 0}, 3), kModelRGB, {255, 127, 0, 0}},
      {pickerRecord(kSpaceCalRGB, {0.1f, 0.2f, 0.3f}, 3), kModelRGB, {25, 51, 76, 0}},
      {pickerRecord(kSpacePattern, {}, 0), kModelGrey, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const ColourValue shown = colourValueFromPdf(nullptr, c.colour, kPickerColour);
    EXPECT_EQ(shown.model, c.model) << int{c.colour.space};
    EXPECT_EQ((std::array<float, 4>{shown.c0, shown.c1, shown.c2, shown.c3}), c.shown) << int{c.colour.space};
  }
  // An ICC-based colour is shown as its alternate space.
  FPColour alternate = pickerRecord(kSpaceDeviceCMYK, {}, 4);
  FPColour icc = pickerRecord(kSpaceICCBased, {0, 0.5f, 0, 1}, 4);
  FPColourSpaceInfo info = {};
  // The records are linked by plain pointers, so alternate and info have to live until the
  // conversion is done. The base decides the model, while the components come from the ICC record
  // itself: 0.5 shows as 50.
  info.base = &alternate;
  icc.spaceInfo = &info;
  const ColourValue shown = colourValueFromPdf(nullptr, icc, kPickerColour);
  EXPECT_EQ(shown.model, kModelCMYK);
  EXPECT_EQ(shown.c1, 50);
  EXPECT_EQ(shown.c3, 100);
}

TEST(PickerColours, MarkersKeepTheModelOfTheKind) {
  // The marker takes the place of the first component, and the model still follows the record's
  // space. Lab, which has no model of its own here, ends up as grey.
  const ColourValue none = colourValueFromPdf(nullptr, pickerRecord(kSpaceDeviceRGB, {}, 3), kPickerNoColour);
  EXPECT_EQ(none.c0, kNoColourMarker);
  EXPECT_EQ(none.model, kModelRGB);
  const ColourValue mixed = colourValueFromPdf(nullptr, pickerRecord(kSpaceCalCMYK, {}, 4), kPickerMixed);
  EXPECT_EQ(mixed.c0, kMixedColourMarker);
  EXPECT_EQ(mixed.model, kModelCMYK);
  EXPECT_EQ(colourValueFromPdf(nullptr, pickerRecord(kSpaceLab, {}, 3), kPickerMixed).model, kModelGrey);
}

TEST(PickerColours, ValuesWrittenIntoRecords) {
  // Values are scaled back, with grey inverted again: 25 becomes 0.75, and RGB 51 becomes 51 / 255
  // = 0.2. The record's space may change or stay. An RGB value turns a grey record into DeviceRGB,
  // but a CMYK record stays CMYK and takes RGB black as 0 0 0 1. A CalRGB record also keeps its
  // space when given grey.
  const struct {
    FPColour record;
    ColourValue value;
    int preferred;
    uint8_t space;
    std::array<float, 4> comps;
  } cases[] = {
      {pickerRecord(kSpaceDeviceGray, {}, 1), ColourValue(kModelGrey, 25, 0, 0, 0), kModelGrey, kSpaceDeviceGray,
       {0.75f, 0, 0, 0}},
      {pickerRecord(kSpaceDeviceGray, {}, 1), ColourValue(kModelRGB, 255, 0, 51, 0), kModelRGB, kSpaceDeviceRGB,
       {1, 0, 0.2f, 0}},
      {pickerRecord(kSpaceUnset, {}, 0), ColourValue(kModelCMYK, 10, 20, 30, 40), kModelCMYK, kSpaceDeviceCMYK,
       {0.1f, 0.2f, 0.3f, 0.4f}},
      {pickerRecord(kSpaceUnset, {}, 0), ColourValue(kModelGrey, 0, 0, 0, 0), kModelGrey, kSpaceDeviceGray,
       {1, 0, 0, 0}},
      {pickerRecord(kSpaceDeviceCMYK, {}, 4), ColourValue(kModelRGB, 0, 0, 0, 0), kModelRGB, kSpaceDeviceCMYK,
       {0, 0, 0, 1}},
      {pickerRecord(kSpaceCalRGB, {}, 3), ColourValue(kModelGrey, 100, 0, 0, 0), kModelRGB, kSpaceCalRGB,
       {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    FPColour record = c.record;
    // Starts true so that the call has to clear it for a real colour.
    bool none = true;
    pdfColourFromValue(c.value, &record, &none, c.preferred);
    EXPECT_FALSE(none);
    EXPECT_EQ(record.space, c.space);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(record.comps[i], c.comps[static_cast<size_t>(i)], 1e-5f) << i;
  }
  // No colour is told, not written; mixed colours leave the record alone.
  FPColour record = pickerRecord(kSpaceDeviceRGB, {0.5f, 0.5f, 0.5f}, 3);
  bool none = false;
  pdfColourFromValue(ColourValue(kModelGrey, kNoColourMarker, 0, 0, 0), &record, &none, kModelRGB);
  EXPECT_TRUE(none);
  EXPECT_EQ(record.comps[0], 0.5f);
  // The flag is still true from the call before, so this also proves that mixed colours clear it.
  pdfColourFromValue(ColourValue(kModelRGB, kMixedColourMarker, 0, 0, 0), &record, &none, kModelRGB);
  EXPECT_FALSE(none);
  EXPECT_EQ(record.comps[1], 0.5f);
}

}  // namespace
