#pragma once
// Colour conversion between RGB, CMYK and Lab. Conversions go through ICC
// transforms of Little CMS once fpColourSetUp has opened their profiles, and
// through fixed formulas (or not at all, where there is no formula) before
// that and after freeColourConverters. Each transform is made at its first
// use, so that a program that converts no colour never pays for one.
//
// The converters are process-wide state: one set for the whole program, made
// and used from one thread, with no locking (one transform may be made ahead
// on a thread of its own, which touches nothing of theirs).
//
// Byte buffers hold 8-bit samples: RGB as 3 bytes, CMYK as 4, Lab as 3 (L 0..255
// for 0..100, a and b 0..255 for -128..127). Float colours hold gray, RGB and
// CMYK in 0..1 and Lab normalised as L / 100, (a + 128) / 255, (b + 128) / 255.
//
// Lab colours are relative to a white point: the conversions from Lab take it
// as XYZ (Y 1) in `whitePoint`; null, or one not all positive, means D50, the
// white of the transforms' Lab. Another white is adapted to D50 (Bradford)
// before the transform, so that white stays white. The fixed formulas keep
// their own D65 white: without adaptation another would tint the white.
#include <cstddef>
#include <cstdint>

// Sets up the converters, after freeing any made before: opens the profiles
// and checks that each transform can be made of them (colour spaces and
// tables), leaving the making to its first use. A null RGB path takes the
// built-in sRGB profile; a null or empty CMYK path makes no CMYK transforms.
// With neither path the built-in profiles are made at the first conversion.
// Returns 0, or the failure's code with the error status set; nothing is kept
// then. A transform that still cannot be made at its first use leaves the
// formulas in its place.
int fpColourSetUp(const char* rgbProfilePath, const char* cmykProfilePath);

// Starts making, on a thread of its own, the CMYK-to-RGB transform that
// fpColourSetUp with the same profiles makes at its first use, for a
// program that will soon draw a page and may start it before it opens the
// document. That use takes it, waiting for the thread to finish. Nothing
// without a CMYK path; without a thread, the use makes it as before. A
// second call replaces the first; one never used is freed at the end.
void fpColourMakeAhead(const char* rgbProfilePath, const char* cmykProfilePath);

// Deletes every transform and closes every profile that exists, leaving none.
void freeColourConverters();

// The byte-buffer conversions take `len` bytes of input (whole pixels only; a
// trailing part pixel is ignored) and write one output pixel per input pixel,
// so `out` must hold that many. `out` may be `in`: the input is then copied to
// a heap buffer first; when that copy cannot be made, error 4 is set with the
// conversion's name as message and nothing is converted.

// RGB to Lab; does nothing without the RGB-to-Lab transform.
void convertRGBtoLab(std::uint8_t* out, const std::uint8_t* in, std::size_t len);
// CMYK to RGB; without the transform R = 255 - min(255, C + K), likewise G and B.
void convertCMYKtoRGB(std::uint8_t* out, const std::uint8_t* in, std::size_t len);
// CMYK to Lab; does nothing without a CMYK profile.
void convertCMYKtoLAB(std::uint8_t* out, const std::uint8_t* in, std::size_t len);
// Lab to CMYK; does nothing without a CMYK profile.
void convertLABtoCMYK(std::uint8_t* out, const std::uint8_t* in, std::size_t len, const float* whitePoint);
// Lab to RGB; without the transform, by the fixed Lab formula.
void convertLabtoRGB(std::uint8_t* out, const std::uint8_t* in, std::size_t len, const float* whitePoint);
// RGB to CMYK; without the transform by complement with full black extraction.
void convertRGBtoCMYK(std::uint8_t* out, const std::uint8_t* in, std::size_t len);

// Normalised Lab to RGB in 0..1, through the Lab-to-RGB transform on bytes
// when it exists, else by the fixed Lab formula. Sets no error.
void fpColourLabToRGB(float* r, float* g, float* b, float labL, float labA, float labB, const float* whitePoint);

// CMYK to RGB in floats (three results into `rgb`), through the transform on
// bytes when it exists, else R = 1 - min(1, C + K), likewise G and B.
void fpColourCMYKToRGBf(float* rgb, const float* cmyk);

// RGB to CMYK in floats (four results into `cmyk`), through the transform on
// bytes when it exists, else by complement with full black extraction.
void fpColourRGBToCMYKf(float* cmyk, const float* rgb);
