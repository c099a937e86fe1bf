#include "doc/colour/colour_formula.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamps to 0..1; NaN (from a negative base in the power below) becomes 0.
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

std::uint8_t unitToByte(float v) { return static_cast<std::uint8_t>(unit(v) * 255 + 0.5f); }

// The first half of the Lab formula: normalised L with a* and b* in their
// natural range. The power 0.6 lightens the result because the linear RGB of
// the matrix below is used without gamma encoding; 0.65 tones chroma down.
void labToXYZ(float normL, float aStar, float bStar, float* x, float* y, float* z) {
  float t = std::pow((100 * normL + 16) / 116, 0.6f);
  *x = fpLabInverseF(aStar * 0.65f * 0.002f + t) * 0.9505f;
  *y = fpLabInverseF(t);
  *z = fpLabInverseF(t - bStar * 0.65f * 0.005f) * 1.089f;
}

void xyzToLinearRGB(float x, float y, float z, float* r, float* g, float* b) {
  *r = 3.240479f * x - 1.53715f * y - 0.498535f * z;
  *g = -0.969256f * x + 1.875991f * y + 0.041556f * z;
  *b = 0.055648f * x - 0.204043f * y + 1.057311f * z;
}

}  // namespace

float fpColourGrayOf(int count, const float* comps) {
  if (count == 3) return std::min(1.0f, 0.3f * comps[0] + 0.59f * comps[1] + 0.11f * comps[2]);
  if (count == 4) return 1 - std::min(1.0f, 0.3f * comps[0] + 0.59f * comps[1] + 0.11f * comps[2] + comps[3]);
  return comps[0];
}

float fpMin3(float a, float b, float c) { return std::min({a, b, c}); }

void fpSplitRGB(std::uint32_t packed, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
  *r = static_cast<std::uint8_t>(packed >> 16);
  *g = static_cast<std::uint8_t>(packed >> 8);
  *b = static_cast<std::uint8_t>(packed);
}

void fpXYZToRGBBytes(float x, float y, float z, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
  float lr, lg, lb;
  xyzToLinearRGB(x, y, z, &lr, &lg, &lb);
  *r = unitToByte(lr);
  *g = unitToByte(lg);
  *b = unitToByte(lb);
}

float fpLabInverseF(float t) {
  if (t >= 0.20689655f) return t * t * t;
  return (t - 4.0f / 29.0f) * 0.12841855f;
}

void fpLabBytesToXYZ(std::uint8_t labL, std::uint8_t labA, std::uint8_t labB, float* x, float* y, float* z) {
  labToXYZ(labL / 255.0f, labA - 128.0f, labB - 128.0f, x, y, z);
}

void fpLabFormulaToRGB(float labL, float labA, float labB, float* r, float* g, float* b) {
  float x, y, z;
  labToXYZ(labL, 255 * labA - 128, 255 * labB - 128, &x, &y, &z);
  xyzToLinearRGB(x, y, z, r, g, b);
  *r = unit(*r);
  *g = unit(*g);
  *b = unit(*b);
}
