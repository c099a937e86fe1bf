#pragma once
// The fixed colour formulas that stand in when no ICC transform exists, and
// their small helpers. Pure functions; none sets the error status.
#include <cstdint>

// The gray of a colour of `count` components: 3 as RGB (0.3 R + 0.59 G + 0.11 B,
// at most 1), 4 as CMYK (1 - min(1, 0.3 C + 0.59 M + 0.11 Y + K)), otherwise
// the first component.
float fpColourGrayOf(int count, const float* comps);

// The smallest of three.
float fpMin3(float a, float b, float c);

// The red, green and blue bytes of a colour packed as 0xRRGGBB.
void fpSplitRGB(std::uint32_t packed, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b);

// D65 XYZ to sRGB-primaries bytes: each channel clamped to 0..1, then
// x 255 + 0.5 and truncated.
void fpXYZToRGBBytes(float x, float y, float z, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b);

// The inverse of the Lab companding function.
float fpLabInverseF(float t);

// XYZ of a byte Lab colour by the fixed Lab formula (L / 255 as normalised L,
// a and b offset by 128).
void fpLabBytesToXYZ(std::uint8_t labL, std::uint8_t labA, std::uint8_t labB, float* x, float* y, float* z);

// The fixed Lab formula from normalised Lab to RGB in 0..1.
void fpLabFormulaToRGB(float labL, float labA, float labB, float* r, float* g, float* b);
