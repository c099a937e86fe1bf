#pragma once
// The geometry block of an image node (kinds 3 and 6): what the image
// dictionary says about the samples, and where the CTM puts them.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"

// A Decode array holds a minimum and a maximum per colour component.
constexpr int kImageMaxDecodeValues = 2 * kColourMaxComponents;

struct FPImageInfo {
  int32_t width;       // samples per row
  int32_t height;      // rows
  int32_t origHeight;  // the first strip's own height, kept by the strip merge
  int32_t origWidth;   // the first strip's own width
  uint8_t bitsPerComponent;  // 1 when absent
  uint8_t imageMask;         // 1 for a stencil mask
  FPMatrix ctm;              // maps the unit square onto the page
  uint8_t decodeSet;         // 1 when a Decode array was read
  float decodeMin;           // the first two Decode values; -1 when none was read
  float decodeMax;
  uint8_t decodeCount;       // values kept in `decode`
  float decode[kImageMaxDecodeValues];  // minimum and maximum per component, in array order
  FPColour colour;           // the image's colour space; DeviceGray for a mask
  FPColour stencilColour;    // a mask's fill colour
};
