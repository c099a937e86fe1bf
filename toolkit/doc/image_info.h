#pragma once
// The geometry block of an image node (kinds 3 and 6): what the image
// dictionary says about the samples, and where the CTM puts them. Reading
// image dictionaries comes with the image work.
#include <cstdint>

#include "core/geometry_types.h"
#include "doc/colour_record.h"

struct FPImageInfo {
  int32_t width;       // samples per row
  int32_t height;      // rows
  int32_t origHeight;  // the first strip's own height, kept by the strip merge
  int32_t origWidth;   // the first strip's own width
  uint8_t bitsPerComponent;  // 1 when absent
  uint8_t imageMask;         // 1 for a stencil mask
  FPMatrix ctm;              // maps the unit square onto the page
  uint8_t decodeSet;         // 1 when a Decode array was read
  float decodeMin;           // -1 when none was read
  float decodeMax;
  FPColour colour;           // the image's colour space; DeviceGray for a mask
  FPColour stencilColour;    // a mask's fill colour
};
