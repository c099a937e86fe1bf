// The Colour Picker without a window: the sliders, boxes and swatch each
// colour shows, linked slider moves, refused entries (through the prompt,
// the dialog staying), the swatch's switch and OK, and the gradients the
// sliders paint, checked against the model conversions.
#include "shell/colour_picker_rules.h"

#include <gtest/gtest.h>

#include "doc/colour/colour_space.h"

#include "app_test_helpers.h"
#include "shell/commands/object_attributes.h"

namespace {

// Each row goes in as the fill, with a stroke of no colour beside it. Grey 12.5 shows the
// difference between the outputs: the slider stands at 13, the box keeps 12.5, and the swatch is
// 255 * 0.875 = 223, or 0xDF, in all three bytes.
TEST(ColourPickerRules, ShowsTheEditedColourInItsModel) {
  const struct {
    ColourValue colour;
    int model;
    int positions[4];
    const char* boxes[4];
    // Red is in the lowest byte: RGB 255, 128, 0 becomes 0x0080FF, and the cyan of hue 180 becomes
    // 0xFFFF00.
    uint32_t window;
  } cases[] = {
      {ColourValue(kModelGrey, 100, 0, 0, 0), kModelGrey, {100, 0, 0, 0}, {"100", "", "", ""}, 0x000000},
      {ColourValue(kModelGrey, 12.5f, 0, 0, 0), kModelGrey, {13, 0, 0, 0}, {"12.5", "", "", ""}, 0xDFDFDF},
      {ColourValue(kModelRGB, 255, 128, 0, 0), kModelRGB, {255, 128, 0, 0}, {"255", "128", "0", ""}, 0x0080FF},
      {ColourValue(kModelHSB, 180, 100, 50, 0), kModelHSB, {180, 100, 50, 0}, {"180", "100", "50", ""}, 0xFFFF00},
      {ColourValue(kModelCMYK, 0, 0, 0, 100), kModelCMYK, {0, 0, 0, 100}, {"0", "0", "0", "100"}, 0x000000},
      {ColourValue(kModelGrey, kNoColourMarker, 0, 0, 0), kModelGrey, {0, 0, 0, 0}, {"", "", "", ""}, kNoColourWindow},
      {ColourValue(kModelRGB, kMixedColourMarker, 0, 0, 0), kModelRGB, {0, 0, 0, 0}, {"", "", "", ""},
       kMixedColourWindow},
  };
  for (const auto& c : cases) {
    ColourValue stroke(kModelGrey, kNoColourMarker, 0, 0, 0), fill = c.colour;
    // The rules work on the caller's two colours through these pointers, so both must outlive the
    // rules. The last argument says whether the stroke is edited first; false starts with the
    // fill.
    ColourPickerRules rules(&stroke, &fill, false);
    SCOPED_TRACE(c.boxes[0]);
    EXPECT_EQ(rules.Model(), c.model);
    EXPECT_FALSE(rules.EditingStroke());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rules.Positions()[i], c.positions[i]) << i;
      EXPECT_EQ(rules.BoxText(i), c.boxes[i]) << i;
    }
    EXPECT_EQ(rules.Swatch().second, c.window);
    EXPECT_EQ(rules.Swatch().first, kNoColourWindow);
    EXPECT_FALSE(rules.Swatch().strokeSelected);
  }
}

TEST(ColourPickerRules, SliderSetsOfTheFourModels) {
  // The number of sliders a model uses; the tracks test below takes it as the bound of its index.
  EXPECT_EQ(sliderSet(kModelGrey).shown, 1);
  EXPECT_STREQ(sliderSet(kModelGrey).labels[0], "Grey");
  EXPECT_EQ(sliderSet(kModelHSB).maximum[0], 360);
  EXPECT_STREQ(sliderSet(kModelHSB).units[0], "\xC2\xB0");
  EXPECT_EQ(sliderSet(kModelRGB).maximum[2], 255);
  EXPECT_STREQ(sliderSet(kModelRGB).units[0], "");
  EXPECT_EQ(sliderSet(kModelCMYK).shown, 4);
  EXPECT_STREQ(sliderSet(kModelCMYK).labels[3], "K");
  // A Lab colour is shown on the RGB sliders.
  ColourValue lab(kModelLab, 128, 128, 128, 0), none(kModelGrey, kNoColourMarker, 0, 0, 0);
  EXPECT_EQ(ColourPickerRules(&lab, &none, true).Model(), kModelRGB);
}

TEST(ColourPickerRules, BoxesDropAPointZero) {
  EXPECT_EQ(sliderBoxText(50.0f), "50");
  EXPECT_EQ(sliderBoxText(12.5f), "12.5");
  // One decimal is kept, and a zero there is dropped: 99.96 rounds to 100.0 and shows as 100,
  // while 0.04 rounds to 0.0 and shows as 0.
  EXPECT_EQ(sliderBoxText(99.96f), "100");
  EXPECT_EQ(sliderBoxText(0.04f), "0");
}

TEST(ColourPickerRules, ChoosingAModelConvertsTheColour) {
  ColourValue stroke(kModelRGB, 255, 0, 0, 0), fill(kModelGrey, 0, 0, 0, 0);
  ColourPickerRules rules(&stroke, &fill, true);
  rules.ChooseModel(kModelHSB);
  // Pure red converted from RGB has hue 360, not 0, so the slider stands at its far end.
  EXPECT_EQ(rules.Positions()[0], 360);
  EXPECT_EQ(rules.Positions()[1], 100);
  EXPECT_EQ(rules.Positions()[2], 50);
  rules.ChooseModel(kModelCMYK);
  float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  stroke.GetAs(kModelCMYK, &c0, &c1, &c2, &c3);
  // Positions are rounded to the nearest whole number, so the expected one is the CMYK component
  // plus a half, cut.
  EXPECT_EQ(rules.Positions()[1], static_cast<int>(c1 + 0.5f));
  rules.ChooseModel(kModelRGB);
  EXPECT_EQ(rules.Swatch().first, windowColour(stroke));
  // Red has been through HSB and CMYK by now, and each conversion may lose a little, hence the
  // margin of 3.
  EXPECT_NEAR(stroke.c0, 255, 3);
}

TEST(ColourPickerRules, MovingSlidersSetsTheColour) {
  ColourValue stroke(kModelRGB, 0, 0, 0, 0), fill(kModelRGB, 10, 20, 30, 0);
  ColourPickerRules rules(&stroke, &fill, false);
  const int moved[4] = {10, 200, 30, 0};
  // The positions of the four sliders go in together; the second argument names the one that
  // moved, and the last says whether the others follow it.
  rules.MoveSlider(moved, 1, false);
  EXPECT_EQ(fill.c1, 200);
  EXPECT_EQ(rules.BoxText(1), "200");
  // Red 10, green 200 and blue 30 pack into 0x1EC80A.
  EXPECT_EQ(rules.Swatch().second, 10u | 200u << 8 | 30u << 16);
  EXPECT_EQ(rules.Swatch().first, 0u);
}

TEST(ColourPickerRules, ShiftLinksTheSliders) {
  ColourValue stroke(kModelRGB, 100, 40, 61, 0), fill(kModelGrey, 0, 0, 0, 0);
  ColourPickerRules rules(&stroke, &fill, true);
  const int start[4] = {100, 40, 61, 0};
  rules.MoveSlider(start, 0, true);  // the first move remembers where they stood
  const int dragged[4] = {200, 40, 61, 0};
  rules.MoveSlider(dragged, 0, true);
  // Linked sliders keep their proportions: 200 against the remembered 100 doubles the others, so
  // 40 becomes 80 and 61 becomes 122.
  EXPECT_EQ(rules.Positions()[0], 200);
  EXPECT_EQ(rules.Positions()[1], 80);
  EXPECT_EQ(rules.Positions()[2], 122);
  // Beyond the range they stop at its end.
  const int further[4] = {250, 80, 122, 0};
  rules.MoveSlider(further, 0, true);
  // 250 is 2.5 times the remembered 100: 40 becomes 100, and 61 becomes 152.5, which rounds to
  // 153.
  EXPECT_EQ(rules.Positions()[1], 100);
  EXPECT_EQ(rules.Positions()[2], 153);
  EXPECT_EQ(stroke.c2, 153);
  // Let go, the next move starts a new link from where they are.
  rules.ReleaseSlider();
  // This move stands where the sliders already are, so it sets the new starting point without
  // changing a value.
  const int again[4] = {250, 100, 153, 0};
  rules.MoveSlider(again, 1, true);
  const int halved[4] = {250, 50, 153, 0};
  rules.MoveSlider(halved, 1, true);
  // 50 against the new start of 100 halves the others: 250 becomes 125, and 153 becomes 76.5,
  // rounded to 77. The third slider is the telling one, because the old start of 100, 40, 61 would
  // give 125 as well, but 76.
  EXPECT_EQ(rules.Positions()[0], 125);
  EXPECT_EQ(rules.Positions()[2], 77);
  // From 0 the others move by the same amount.
  ColourValue zero(kModelRGB, 0, 10, 20, 0);
  ColourPickerRules fromZero(&zero, &fill, true);
  const int atZero[4] = {0, 10, 20, 0};
  fromZero.MoveSlider(atZero, 0, true);
  const int up[4] = {5, 10, 20, 0};
  fromZero.MoveSlider(up, 0, true);
  // No ratio can be taken from 0, so the step of 5 is added instead: 10 becomes 15 and 20 becomes
  // 25.
  EXPECT_EQ(fromZero.Positions()[1], 15);
  EXPECT_EQ(fromZero.Positions()[2], 25);
  // Without Shift the slider moves alone.
  const int alone[4] = {6, 15, 25, 0};
  fromZero.MoveSlider(alone, 0, false);
  EXPECT_EQ(fromZero.Positions()[1], 15);
}

TEST(ColourPickerRules, TypedValuesOutOfRangeAreRefused) {
  folvo::test::ScriptedPrompt prompt;
  ColourValue stroke(kModelRGB, 1, 2, 3, 0), fill(kModelGrey, 0, 0, 0, 0);
  ColourPickerRules rules(&stroke, &fill, true);
  EXPECT_FALSE(rules.TypeValue(1, "300"));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Please enter a value between 0 and 255");
  // A refusal leaves both the box and the colour at the value before it, here 2.
  EXPECT_EQ(rules.BoxText(1), "2");
  EXPECT_EQ(stroke.c1, 2);
  EXPECT_FALSE(rules.TypeValue(0, "-1"));
  // The leading number counts and the rest is ignored. 99.6 is rounded to 100 for the slider and
  // the colour alike, yet the box keeps the text as typed.
  EXPECT_TRUE(rules.TypeValue(2, "99.6 points"));
  EXPECT_EQ(rules.Positions()[2], 100);
  EXPECT_EQ(stroke.c2, 100);
  EXPECT_EQ(rules.BoxText(2), "99.6 points");
  // Text without a leading number reads as 0.
  EXPECT_TRUE(rules.TypeValue(0, "abc"));
  EXPECT_EQ(stroke.c0, 0);
  rules.ChooseModel(kModelCMYK);
  // The limit follows the model on show: 101 would pass for an RGB component but not for a
  // percentage.
  EXPECT_FALSE(rules.TypeValue(3, "101"));
  EXPECT_EQ(prompt.messages.back().text, "Please enter a value between 0 and 100");
  // One message for each refusal: 300, -1 and 101.
  EXPECT_EQ(prompt.messages.size(), 3u);
}

TEST(ColourPickerRules, NoColourWhiteAndBlack) {
  ColourValue stroke(kModelRGB, 1, 2, 3, 0), fill(kModelRGB, 4, 5, 6, 0);
  ColourPickerRules rules(&stroke, &fill, true);
  rules.SetGrey(kNoColourMarker);
  EXPECT_EQ(stroke.c0, kNoColourMarker);
  EXPECT_EQ(rules.Swatch().first, kNoColourWindow);
  EXPECT_EQ(rules.BoxText(0), "");
  // Grey runs from 0 for white to 100 for black, the opposite way to an RGB component.
  rules.SetGrey(100);
  EXPECT_EQ(rules.Swatch().first, 0u);
  rules.SetGrey(0);
  EXPECT_EQ(rules.Swatch().first, 0xFFFFFFu);
  EXPECT_EQ(fill.c0, 4);
}

TEST(ColourPickerRules, TheSwatchSwitchesColourAndModel) {
  ColourValue stroke(kModelCMYK, 0, 100, 0, 0), fill(kModelRGB, 0, 0, 255, 0);
  ColourPickerRules rules(&stroke, &fill, true);
  EXPECT_EQ(rules.Model(), kModelCMYK);
  rules.ToggleSwatch();
  EXPECT_FALSE(rules.EditingStroke());
  EXPECT_FALSE(rules.Swatch().strokeSelected);
  EXPECT_EQ(rules.Model(), kModelRGB);
  EXPECT_EQ(rules.Positions()[2], 255);
  // The model is remembered for each colour: the stroke comes back in CMYK after this, and the
  // fill then returns in HSB with blue's hue of 240.
  rules.ChooseModel(kModelHSB);
  rules.ToggleSwatch();
  EXPECT_EQ(rules.Model(), kModelCMYK);
  EXPECT_EQ(rules.Positions()[1], 100);
  rules.ToggleSwatch();
  EXPECT_EQ(rules.Model(), kModelHSB);
  EXPECT_EQ(rules.Positions()[0], 240);
  // What the sliders set now lands in the fill alone.
  const int green[4] = {120, 100, 50, 0};
  rules.MoveSlider(green, 0, false);
  // Hue 120 at full saturation and half lightness is pure green. The stroke's magenta of 100 must
  // stay, since the fill is the one being edited.
  EXPECT_EQ(rules.Swatch().second, 0x00FF00u);
  EXPECT_EQ(stroke.c1, 100);
}

TEST(ColourPickerRules, AGreyWithoutSaturationKeepsItsHue) {
  ColourValue stroke(kModelHSB, 200, 0, 40, 0), fill(kModelGrey, 0, 0, 0, 0);
  stroke.hue = 200;
  ColourPickerRules rules(&stroke, &fill, true);
  EXPECT_EQ(rules.Positions()[0], 200);
  // With saturation 0 the RGB components are equal and no hue can be worked out from them, so 200
  // can return only from the hue field kept beside them.
  rules.ChooseModel(kModelRGB);
  rules.ChooseModel(kModelHSB);
  EXPECT_EQ(rules.Positions()[0], 200);
  // The S slider's track shows that hue, not grey.
  const std::vector<uint8_t> track = sliderGradient(stroke, kModelHSB, 1, 100);
  ASSERT_EQ(track.size(), 300u);
  // Column 50 starts at byte 3 * 50 = 150 with its red, and 152 is its blue. Hue 200 lies between
  // cyan and blue, so red must be the lower; in a grey the two would be equal.
  EXPECT_LT(track[150], track[152]);
}

TEST(ColourPickerRules, OkNeedsAColourAndPairsGreyWithRgb) {
  folvo::test::ScriptedPrompt prompt;
  ColourValue stroke(kModelGrey, kNoColourMarker, 0, 0, 0), fill(kModelGrey, kNoColourMarker, 0, 0, 0);
  ColourPickerRules none(&stroke, &fill, true);
  // Two colours of none leave nothing to draw with, so OK is refused with a message.
  EXPECT_FALSE(none.Finish());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "You must have a stroke colour or a fill colour");
  ColourValue grey(kModelGrey, 25, 0, 0, 0), cmyk(kModelCMYK, 0, 0, 100, 0);
  ColourPickerRules pair(&grey, &cmyk, true);
  EXPECT_TRUE(pair.Finish());
  EXPECT_EQ(grey.model, kModelRGB);
  // 25 percent grey is 255 * 0.75 = 191.25, and the fraction is kept. The CMYK partner stays as it
  // is.
  EXPECT_NEAR(grey.c0, 191.25f, 0.01f);
  EXPECT_EQ(cmyk.model, kModelCMYK);
  // A marker is never converted.
  ColourValue mixed(kModelGrey, kMixedColourMarker, 0, 0, 0), rgb(kModelRGB, 1, 2, 3, 0);
  ColourPickerRules left(&mixed, &rgb, true);
  EXPECT_TRUE(left.Finish());
  EXPECT_EQ(mixed.model, kModelGrey);
  EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST(ColourPickerRules, TheLineWidthBoxTakesNumbersOnly) {
  folvo::test::ScriptedPrompt prompt;
  ColourValue stroke(kModelGrey, 100, 0, 0, 0), fill(kModelGrey, kNoColourMarker, 0, 0, 0);
  // The fourth argument is the starting line width; when it is left out, as at the end of this
  // test, the box is empty.
  ColourPickerRules rules(&stroke, &fill, true, 1.0f);
  EXPECT_EQ(rules.LineWidthText(), "1.0");
  EXPECT_TRUE(rules.TypeLineWidth("2.5"));
  EXPECT_FLOAT_EQ(rules.LineWidth(), 2.5f);
  EXPECT_FALSE(rules.TypeLineWidth("wide"));
  // A refused entry empties the box but the last good width, 2.5, stays in force. Empty text is
  // refused in the same way.
  EXPECT_EQ(rules.LineWidthText(), "");
  EXPECT_FLOAT_EQ(rules.LineWidth(), 2.5f);
  EXPECT_FALSE(rules.TypeLineWidth(""));
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text, "Please insert a numeric character in the 'line width' text box");
  EXPECT_EQ(ColourPickerRules(&stroke, &fill, true).LineWidthText(), "");
}

// Each column of a track is the colour with one component replaced, as the
// conversions give it.
TEST(ColourPickerRules, TracksFollowTheConversions) {
  const ColourValue colour(kModelRGB, 40, 80, 120, 0);
  for (int model = kModelGrey; model <= kModelCMYK; ++model) {
    for (int index = 0; index < sliderSet(model).shown; ++index) {
      const int width = 37;
      const std::vector<uint8_t> track = sliderGradient(colour, model, index, width);
      ASSERT_EQ(track.size(), 3u * width);
      // Steps of 9 over 37 columns reach 0, 9, 18, 27 and 36, so both the first and the last
      // column are checked.
      for (int u = 0; u < width; u += 9) {
        float in[4] = {};
        colour.GetAs(model, &in[0], &in[1], &in[2], &in[3]);
        // Dividing by the width, not by the width less one, keeps the last column short of the
        // maximum: on a track to 255, column 36 stands for 36 * 255 / 37 = 248.
        in[index] = static_cast<float>(u * sliderSet(model).maximum[index] / width);
        float rgb[4] = {};
        ConvertColourModel(model, in[0], in[1], in[2], in[3], kModelRGB, &rgb[0], &rgb[1], &rgb[2], &rgb[3]);
        // The bytes are cut, not rounded, so a component of 127.5 is expected as 127.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(track[3 * u + k], static_cast<uint8_t>(rgb[k])) << model << index << u;
      }
    }
  }
  // Red's hue track runs from red through green and blue back to red.
  const std::vector<uint8_t> hues = sliderGradient(ColourValue(kModelRGB, 255, 0, 0, 0), kModelHSB, 0, 360);
  EXPECT_EQ(hues[0], 255);
  EXPECT_EQ(hues[3 * 120 + 1], 255);
  EXPECT_EQ(hues[3 * 240 + 2], 255);
  // A marker paints as white.
  const std::vector<uint8_t> none = sliderGradient(ColourValue(kModelRGB, kNoColourMarker, 0, 0, 0), kModelRGB, 0, 4);
  // Red is left out because slider 0 replaces that component.
  EXPECT_EQ(none[1], 255);
  EXPECT_EQ(none[2], 255);
}

// Object Attributes opens the picker on the selection's colours: none and
// left alone become the markers and come back as they went.
TEST(ColourPickerRules, ObjectAttributesColoursGoThroughThePicker) {
  AttributeColour rgb;
  rgb.kind = AttributeColour::Rgb;
  rgb.rgb[0] = 1;
  rgb.rgb[1] = 0.5f;
  rgb.rgb[2] = 0;
  AttributeColour none;
  none.kind = AttributeColour::None;
  // A default-made attribute colour stands for the mixed case, as the trip back below confirms.
  const AttributeColour mixed;
  EXPECT_EQ(pickerColour(none).c0, kNoColourMarker);
  EXPECT_EQ(pickerColour(mixed).c0, kMixedColourMarker);
  // Attribute components run from 0 to 1 and the picker's to 255, so 0.5 becomes 127.5, shown as
  // 128 or 0x80.
  EXPECT_EQ(windowColour(pickerColour(rgb)), 0x0080FFu);
  EXPECT_EQ(attributeColour(pickerColour(none)).kind, AttributeColour::None);
  EXPECT_EQ(attributeColour(pickerColour(mixed)).kind, AttributeColour::Mixed);
  const AttributeColour back = attributeColour(pickerColour(rgb));
  EXPECT_EQ(back.kind, AttributeColour::Rgb);
  // Getting 0.5 back shows that the 127.5 was not rounded in the picker's colour, only in the
  // swatch's.
  EXPECT_FLOAT_EQ(back.rgb[1], 0.5f);
  // A colour left in the grey or CMYK model comes back in that space (with
  // its RGB form); one left in HSB as RGB.
  const AttributeColour grey = attributeColour(ColourValue(kModelGrey, 100, 0, 0, 0));
  EXPECT_EQ(grey.kind, AttributeColour::Rgb);
  EXPECT_FLOAT_EQ(grey.rgb[0], 0);
  EXPECT_EQ(grey.colour.space, kSpaceDeviceGray);
  // The scales run opposite ways: the picker's grey 100 is black, which in DeviceGray is 0.
  EXPECT_FLOAT_EQ(grey.colour.comps[0], 0);
  const AttributeColour cmyk = attributeColour(ColourValue(kModelCMYK, 0, 0, 0, 40));
  EXPECT_EQ(cmyk.colour.space, kSpaceDeviceCMYK);
  EXPECT_FLOAT_EQ(cmyk.colour.comps[3], 0.4f);
  // The space kept with the colour lets the picker open again in CMYK instead of RGB.
  EXPECT_EQ(pickerColour(cmyk).model, kModelCMYK);
  EXPECT_EQ(attributeColour(ColourValue(kModelHSB, 120, 100, 100, 0)).colour.space, kSpaceDeviceRGB);
}

}  // namespace
