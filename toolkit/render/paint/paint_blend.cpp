/*
 * Computes the blend of one pixel and writes it over the paint's bytes, without applying alpha.
 * Bytes become additive values in 0..1, complemented for CMYK, so that the same formulas serve
 * each device. Separable modes then work on one component at a time, while the others treat red,
 * green and blue as one colour and shift its saturation and luminosity.
 */
#include "render/paint/paint_blend.h"

#include <algorithm>
#include <cmath>

namespace {

// One component of a separable mode; backdrop and source 0..1, additive.
float separable(VisBlendMode mode, float b, float s) {
  switch (mode) {
    case kBlendMultiply: return b * s;
    case kBlendScreen: return b + s - b * s;
    case kBlendOverlay: return separable(kBlendHardLight, s, b);
    case kBlendDarken: return std::min(b, s);
    case kBlendLighten: return std::max(b, s);
    // The order of the tests matters: a backdrop of 0 stays 0 even under a source of 1, and the
    // second test keeps 1 - s from dividing by zero. With b 0.2 and s 0.5 the result is 0.4.
    case kBlendColorDodge: return b <= 0 ? 0 : s >= 1 ? 1 : std::min(1.0f, b / (1 - s));
    case kBlendColorBurn: return b >= 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / s);
    case kBlendHardLight: return s <= 0.5f ? b * 2 * s : separable(kBlendScreen, b, 2 * s - 1);
    case kBlendSoftLight: {
      if (s <= 0.5f) return b - (1 - 2 * s) * b * (1 - b);
      const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
      return b + (2 * s - 1) * (d - b);
    }
    case kBlendDifference: return std::fabs(b - s);
    case kBlendExclusion: return b + s - 2 * b * s;
    default: return s;
  }
}

struct Rgb {
  float c[3];
};

float lum(const Rgb& x) { return 0.3f * x.c[0] + 0.59f * x.c[1] + 0.11f * x.c[2]; }

float sat(const Rgb& x) {
  return std::max({x.c[0], x.c[1], x.c[2]}) - std::min({x.c[0], x.c[1], x.c[2]});
}

// Brings a colour whose luminosity was shifted back into 0..1, keeping its hue and luminosity.
Rgb clipColour(Rgb x) {
  const float l = lum(x);
  const float low = std::min({x.c[0], x.c[1], x.c[2]}), high = std::max({x.c[0], x.c[1], x.c[2]});
  for (float& v : x.c) {
    // Each component moves towards l by one common factor, which leaves the luminosity unchanged.
    // For (1.2, 0.5, 0.5) l is 0.71, and the result is about (1, 0.586, 0.586).
    if (low < 0 && l - low > 0) v = l + (v - l) * l / (l - low);
    if (high > 1 && high - l > 0) v = l + (v - l) * (1 - l) / (high - l);
  }
  return x;
}

Rgb setLum(Rgb x, float l) {
  const float d = l - lum(x);
  for (float& v : x.c) v += d;
  return clipColour(x);
}

// Stretches the spread of the components to s through sorted pointers, so each value stays in its
// own channel: (0.2, 0.5, 0.8) with s 0.3 gives (0, 0.15, 0.3). The middle must be set before high
// is overwritten. The luminosity changes here, so callers pass the result to setLum.
Rgb setSat(Rgb x, float s) {
  float* order[3] = {&x.c[0], &x.c[1], &x.c[2]};
  std::sort(order, order + 3, [](const float* a, const float* b) { return *a < *b; });
  float& low = *order[0];
  float& mid = *order[1];
  float& high = *order[2];
  if (high > low) {
    mid = (mid - low) * s / (high - low);
    high = s;
  } else {
    mid = high = 0;
  }
  low = 0;
  return x;
}

Rgb nonSeparable(VisBlendMode mode, const Rgb& b, const Rgb& s) {
  switch (mode) {
    case kBlendHue: return setLum(setSat(s, sat(b)), lum(b));
    case kBlendSaturation: return setLum(setSat(b, sat(s)), lum(b));
    case kBlendColor: return setLum(s, lum(b));
    default: return setLum(b, lum(s));  // Luminosity
  }
}

float additive(uint8_t value, bool subtractive) { return (subtractive ? 255 - value : value) / 255.0f; }

uint8_t stored(float value, bool subtractive) {
  const auto level = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
  return subtractive ? static_cast<uint8_t>(255 - level) : level;
}

// Where the device keeps red, green and blue (grey: all three the one byte).
void rgbPlaces(const ColourDevice& device, int places[3]) {
  const bool bgr = device.code == kDeviceRGB32;
  for (int i = 0; i < 3; ++i) places[i] = device.components == 1 ? 0 : bgr ? 2 - i : i;
}

void blendMixed(VisBlendMode mode, const ColourDevice& device, const uint8_t* backdrop, uint8_t* paint) {
  const bool cmyk = device.code == kDeviceCMYK;
  int places[3];
  rgbPlaces(device, places);
  Rgb b, s;
  for (int i = 0; i < 3; ++i) {
    b.c[i] = additive(backdrop[places[i]], cmyk);
    s.c[i] = additive(paint[places[i]], cmyk);
  }
  const Rgb r = nonSeparable(mode, b, s);
  // Grey has no saturation, so Hue, Saturation and Color give back the backdrop's level and
  // Luminosity gives the paint's.
  if (device.components == 1) {
    paint[0] = stored(lum(r), false);
    return;
  }
  for (int i = 0; i < 3; ++i) paint[places[i]] = stored(r.c[i], cmyk);
  if (cmyk && mode != kBlendLuminosity) paint[3] = backdrop[3];
}

}  // namespace

void renderBlendPixel(VisBlendMode mode, const ColourDevice& device, const uint8_t* backdrop, uint8_t* paint) {
  if (mode == kBlendNormal) return;
  // Relies on the enumerators of the mixing modes standing after all separable ones.
  if (mode >= kBlendHue) return blendMixed(mode, device, backdrop, paint);
  const bool cmyk = device.code == kDeviceCMYK;
  for (int k = 0; k < device.components; ++k)
    paint[k] = stored(separable(mode, additive(backdrop[k], cmyk), additive(paint[k], cmyk)), cmyk);
}
