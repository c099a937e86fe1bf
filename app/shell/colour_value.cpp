/*
 * Converts colours between the five models and applies the record's rules for storing and reading
 * them. Conversions meet in convert, which clears the output, copies when the models match, sends
 * CMYK and Lab straight to each other and takes the other pairs through RGB. Set converts an
 * incoming colour into the model the record holds, and GetAs converts the held colour outward;
 * both treat markers apart. The byte converters and HSB to RGB work with truncated values, so a
 * round trip can come back slightly changed.
 */
#include "shell/colour_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "doc/colour/colour_convert.h"

namespace {

using Components = float[4];

bool isModel(int model) { return model >= kModelGrey && model <= kModelLab; }

// A component as a byte for the converters: truncated, held to 0-255.
std::uint8_t toByte(double value) {
  // Written as a negated test so that NaN also gives 0 and never reaches the cast.
  if (!(value > 0)) return 0;
  return static_cast<std::uint8_t>(std::min(std::trunc(value), 255.0));
}
// A percentage of 50 becomes 127.5, cut to 127, which percentOf turns back into about 49.8.
std::uint8_t percentByte(float percent) { return toByte(percent * 255.0 * 0.01); }
float percentOf(std::uint8_t byte) { return static_cast<float>(byte * 100.0 / 255.0); }

// 1: Grey to RGB.
void greyToRGB(float grey, float* rgb) {
  const float level = static_cast<float>((100.0 - grey) * 255.0 * 0.01);
  rgb[0] = rgb[1] = rgb[2] = level;
}

// 2: RGB to Grey.
float rgbToGrey(const float* rgb) {
  // The three components weigh the same, so pure red, pure green and pure blue all give about
  // 66.7.
  return static_cast<float>(100.0 - ((rgb[0] + rgb[1] + rgb[2]) * (1.0 / 3.0)) * 100.0 * (1.0 / 255.0));
}

// 3: RGB to HSB, the later of two maximal components deciding the hue.
void rgbToHSB(const float* rgb, float* out) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  double lightness = (high + low) / 510.0, saturation = 0, hue = 0;
  // Equal components skip the divisions by delta and leave hue and saturation at 0.
  if (high != low) {
    const double delta = high - low;
    saturation = lightness <= 0.5 ? delta / (high + low) : delta / (510.0 - (high + low));
    const double rc = (high - r) / delta, gc = (high - g) / delta, bc = (high - b) / delta;
    if (r == high) hue = (6 + bc - gc) * 60;
    if (g == high) hue = (2 + rc - bc) * 60;
    if (b == high) hue = (4 + gc - rc) * 60;
    // Orange (255, 128, 0) comes to about 390 and is brought back to 30; pure red comes to exactly
    // 360 and stays there.
    if (hue > 360) hue -= 360;
  }
  out[0] = static_cast<float>(hue);
  out[1] = static_cast<float>(saturation * 100);
  out[2] = static_cast<float>(lightness * 100);
}

double channel(double m1, double m2, double hue) {
  // The caller shifts the hue by up to 120 either way, so adding or taking off one turn is enough
  // for hues of 0 to 360.
  if (hue > 360) hue -= 360;
  if (hue < 0) hue += 360;
  if (hue < 60) return m1 + (m2 - m1) * hue / 60;
  if (hue < 180) return m2;
  if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
  return m1;
}

float wholeByte(double fraction) { return static_cast<float>(std::trunc(fraction * 255)); }

// 4: HSB to RGB, whole numbers.
void hsbToRGB(const float* hsb, float* rgb) {
  const double s = hsb[1] * 0.01, l = hsb[2] * 0.01;
  if (s == 0) {
    rgb[0] = rgb[1] = rgb[2] = wholeByte(l);
    return;
  }
  // m2 and m1 are the highest and lowest channel levels. Hue 120, saturation 100 and lightness 50
  // give 1 and 0, and the three calls below then produce (0, 255, 0).
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  rgb[0] = wholeByte(channel(m1, m2, hsb[0] + 120.0));
  rgb[1] = wholeByte(channel(m1, m2, hsb[0]));
  rgb[2] = wholeByte(channel(m1, m2, hsb[0] - 120.0));
}

// 5: RGB to CMYK; black needs no converter.
void rgbToCMYK(const float* rgb, float* cmyk) {
  if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) {
    cmyk[0] = cmyk[1] = cmyk[2] = 0;
    cmyk[3] = 100;
    return;
  }
  const std::uint8_t in[3] = {toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2])};
  std::uint8_t out[4] = {};
  convertRGBtoCMYK(out, in, sizeof in);
  for (int i = 0; i < 4; ++i) cmyk[i] = percentOf(out[i]);
}

// 6: CMYK to RGB; full black needs no converter.
void cmykToRGB(const float* cmyk, float* rgb) {
  // The comparison is exact: a black of 99.9 still goes through the converter, while at 100 the
  // other three components are ignored.
  if (cmyk[3] == 100) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    return;
  }
  const std::uint8_t in[4] = {percentByte(cmyk[0]), percentByte(cmyk[1]), percentByte(cmyk[2]), percentByte(cmyk[3])};
  std::uint8_t out[3] = {};
  convertCMYKtoRGB(out, in, sizeof in);
  for (int i = 0; i < 3; ++i) rgb[i] = out[i];
}

// 7 to 10: the converters that need a colour profile write nothing without
// one, which leaves zeros.
void rgbToLab(const float* rgb, float* lab) {
  const std::uint8_t in[3] = {toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2])};
  std::uint8_t out[3] = {};
  convertRGBtoLab(out, in, sizeof in);
  for (int i = 0; i < 3; ++i) lab[i] = out[i];
}

void labToRGB(const float* lab, float* rgb) {
  const std::uint8_t in[3] = {toByte(lab[0]), toByte(lab[1]), toByte(lab[2])};
  std::uint8_t out[3] = {};
  convertLabtoRGB(out, in, sizeof in, nullptr);
  for (int i = 0; i < 3; ++i) rgb[i] = out[i];
}

void cmykToLab(const float* cmyk, float* lab) {
  const std::uint8_t in[4] = {percentByte(cmyk[0]), percentByte(cmyk[1]), percentByte(cmyk[2]), percentByte(cmyk[3])};
  std::uint8_t out[3] = {};
  convertCMYKtoLAB(out, in, sizeof in);
  for (int i = 0; i < 3; ++i) lab[i] = out[i];
}

void labToCMYK(const float* lab, float* cmyk) {
  const std::uint8_t in[3] = {toByte(lab[0]), toByte(lab[1]), toByte(lab[2])};
  std::uint8_t out[4] = {};
  convertLABtoCMYK(out, in, sizeof in, nullptr);
  for (int i = 0; i < 4; ++i) cmyk[i] = percentOf(out[i]);
}

void toRGB(int from, const float* in, float* rgb) {
  switch (from) {
    case kModelGrey: greyToRGB(in[0], rgb); break;
    case kModelHSB: hsbToRGB(in, rgb); break;
    case kModelRGB: std::copy(in, in + 3, rgb); break;
    case kModelCMYK: cmykToRGB(in, rgb); break;
    // Only Lab reaches the default, because convert turns unknown models away first.
    default: labToRGB(in, rgb); break;
  }
}

// Writes just the components the target uses; the others keep the zeros that convert put there.
void fromRGB(int to, const float* rgb, float* out) {
  switch (to) {
    case kModelGrey: out[0] = rgbToGrey(rgb); break;
    case kModelHSB: rgbToHSB(rgb, out); break;
    case kModelRGB: std::copy(rgb, rgb + 3, out); break;
    case kModelCMYK: rgbToCMYK(rgb, out); break;
    default: rgbToLab(rgb, out); break;
  }
}

void convert(int from, const float* in, int to, float* out) {
  // The output is cleared before the input is read, so the two must not be the same array.
  std::fill(out, out + 4, 0.0f);
  if (from == to) {
    std::copy(in, in + 4, out);
    return;
  }
  if (!isModel(from) || !isModel(to)) return;
  if (from == kModelCMYK && to == kModelLab) return cmykToLab(in, out);
  if (from == kModelLab && to == kModelCMYK) return labToCMYK(in, out);
  float rgb[3] = {};
  toRGB(from, in, rgb);
  fromRGB(to, rgb, out);
}

}  // namespace

void ConvertColourModel(int from, float c0, float c1, float c2, float c3, int to, float* out0, float* out1,
                        float* out2, float* out3) {
  const Components in = {c0, c1, c2, c3};
  Components out;
  convert(from, in, to, out);
  *out0 = out[0];
  *out1 = out[1];
  *out2 = out[2];
  *out3 = out[3];
}

ColourValue::ColourValue(int32_t model, float c0, float c1, float c2, float c3)
    : model(model), c0(c0), c1(c1), c2(c2), c3(c3) {}

void ColourValue::Set(int32_t given, float v0, float v1, float v2, float v3) {
  // The held model is settled first because it is the target of the conversion below. A Grey
  // record given HSB (120, 100, 50) becomes RGB (0, 255, 0), with 120 kept as the hue.
  if (model == kModelGrey && given != kModelGrey) model = kModelRGB;
  if (model == kModelRGB && given == kModelGrey) model = kModelGrey;
  if (v0 == kNoColourMarker || v0 == kMixedColourMarker) {
    // The other components stay as they were, though the model may already have switched above.
    c0 = v0;
  } else {
    ConvertColourModel(given, v0, v1, v2, v3, model, &c0, &c1, &c2, &c3);
  }
  if (given == kModelHSB) hue = v0;
}

void ColourValue::GetAs(int32_t wanted, float* out0, float* out1, float* out2, float* out3) const {
  // The other outputs are not written, so a caller that reads them must set them beforehand.
  if (IsMarker()) {
    *out0 = c0;
    return;
  }
  Components out;
  ConvertColourModel(model, c0, c1, c2, c3, wanted, &out[0], &out[1], &out[2], &out[3]);
  *out0 = out[0];
  if (out1) *out1 = out[1];
  if (out2) *out2 = out[2];
  if (out3) *out3 = out[3];
}

void ColourValue::GetVariantRGB(int32_t wanted, int index, int value, float* red, float* green, float* blue) const {
  Components in;
  ConvertColourModel(model, c0, c1, c2, c3, wanted, &in[0], &in[1], &in[2], &in[3]);
  // An index outside 0 to 3 replaces nothing and gives the plain colour. For RGB (10, 20, 30),
  // index 1 with value 200 gives (10, 200, 30).
  if (index >= 0 && index < 4) in[index] = static_cast<float>(value);
  float unused = 0;
  ConvertColourModel(wanted, in[0], in[1], in[2], in[3], kModelRGB, red, green, blue, &unused);
}
