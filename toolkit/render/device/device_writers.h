#pragma once
// The writers of the colour devices whose pixels are whole bytes, shared by
// the band devices and the cell writers (which draw into a pattern cell or
// a memory bitmap instead of the band). Internal to the device code.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "render/context/rend_struct.h"

// A component (0..255 as a float) as a byte, truncated; out-of-range values
// and NaN are clamped so that a bad colour can never wrap.
inline uint8_t deviceTruncByte(float value) {
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : static_cast<uint8_t>(value);
}

// The same rounded (adding 0.5, then truncating), as the colour-to-bytes slot does.
inline uint8_t deviceRoundByte(float value) { return deviceTruncByte(value + 0.5f); }

// The ink weights 1 - c / 255 of the 256 coverage values, worked out once
// with the blend's own float arithmetic so that blends stay bit for bit the
// same without a division per component.
struct DeviceInkWeights {
  float weight[256];
  DeviceInkWeights() {
    for (int c = 0; c < 256; ++c) weight[c] = 1.0f - c / 255.0f;
  }
};
inline const DeviceInkWeights kDeviceInkWeights;

// The coverage blend: with weight c (0 full ink .. 255 background) a byte b
// becomes trunc(b * c / 255) + trunc((1 - c / 255) * component).
inline uint8_t deviceBlendByte(uint8_t background, float component, int coverage) {
  int kept = background * coverage / 255;
  float weight = static_cast<unsigned>(coverage) < 256u ? kDeviceInkWeights.weight[coverage] : 1.0f - coverage / 255.0f;
  int ink = static_cast<int>(weight * std::clamp(component, 0.0f, 255.0f));
  return static_cast<uint8_t>(std::min(255, kept + ink));
}

// The band buffer as a writers' target.
struct BandTarget {
  static uint8_t* base(RendStruct* context) { return context->band; }
  static int width(const RendStruct* context) { return context->outWidth; }
  static int64_t size(const RendStruct* context) { return context->bandSize; }
  static void mark(RendStruct*, int, int, int) {}
};

// The cell record's pixels: every written pixel also marks the cell's mask.
struct CellTarget {
  static uint8_t* base(RendStruct* context) { return context->cell.pixels; }
  static int width(const RendStruct* context) { return context->cell.width; }
  static int64_t size(const RendStruct* context) { return static_cast<int64_t>(context->cell.dataSize); }
  static void mark(RendStruct* context, int x, int y, int count) {
    RenderCell& cell = context->cell;
    if (!cell.mask || x < 0 || y < 0 || y >= cell.rows) return;
    count = std::min(count, cell.maskStride - x);
    if (count > 0) std::memset(cell.mask + int64_t{y} * cell.maskStride + x, 1, static_cast<std::size_t>(count));
  }
};

// Writers for `kStride` bytes a pixel, of which single pixels write
// `kPixelComps` components and spans and rectangles `kFillComps`; with
// `kZeroFourth` the fourth byte of every written pixel becomes 0.
template <typename Target, int kStride, int kPixelComps, int kFillComps, bool kZeroFourth = false>
struct ByteWriters {
  // The first of `count` pixels at (x, y), or null when any of them lies
  // outside the target's data.
  static uint8_t* at(RendStruct* context, int x, int y, int count = 1) {
    uint8_t* base = Target::base(context);
    int64_t offset = (int64_t{y} * Target::width(context) + x) * kStride;
    if (!base || offset < 0 || offset + int64_t{count} * kStride > Target::size(context)) return nullptr;
    return base + offset;
  }

  static void finish(uint8_t* p) {
    if (kZeroFourth) p[3] = 0;
  }

  static void pixel(RendStruct* context, int x, int y, const FPColour* colour) {
    uint8_t* p = at(context, x, y);
    if (!p) return;
    for (int i = 0; i < kPixelComps; ++i) p[i] = deviceTruncByte(colour->comps[i]);
    finish(p);
    Target::mark(context, x, y, 1);
  }

  static void coveragePixel(RendStruct* context, int x, int y, const FPColour* colour) {
    if (colour->coverage == 0) return pixel(context, x, y, colour);
    uint8_t* p = at(context, x, y);
    if (!p) return;
    for (int i = 0; i < kPixelComps; ++i) p[i] = deviceBlendByte(p[i], colour->comps[i], colour->coverage);
    finish(p);
    Target::mark(context, x, y, 1);
  }

  // Spans arrive clipped by the entries; a span that would leave the data
  // anyway is dropped whole.
  static void span(RendStruct* context, int x, int y, int count, const FPColour* colour) {
    if (count <= 0) return;
    uint8_t* p = at(context, x, y, count);
    if (!p) return;
    if (kStride == 1) {
      std::memset(p, deviceTruncByte(colour->comps[0]), static_cast<std::size_t>(count));
    } else {
      uint8_t bytes[kStride] = {};
      for (int i = 0; i < kFillComps; ++i) bytes[i] = deviceTruncByte(colour->comps[i]);
      for (int n = 0; n < count; ++n, p += kStride) {
        std::memcpy(p, bytes, kFillComps);
        finish(p);
      }
    }
    Target::mark(context, x, y, count);
  }

  // Negative rows count as 0; nothing when both are 0. The first row is
  // drawn, the others copied from it.
  static void rect(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
    y0 = std::max(y0, 0);
    y1 = std::max(y1, 0);
    if (x1 <= x0 || y1 <= y0) return;
    span(context, x0, y0, x1 - x0, colour);
    const uint8_t* first = at(context, x0, y0, x1 - x0);
    if (!first) return;
    std::size_t bytes = static_cast<std::size_t>(x1 - x0) * kStride;
    for (int y = y0 + 1; y < y1; ++y) {
      uint8_t* row = at(context, x0, y, x1 - x0);
      if (!row) continue;
      std::memcpy(row, first, bytes);
      Target::mark(context, x0, y, x1 - x0);
    }
  }

  // At most width - x pixels.
  static void rowCopy(RendStruct* context, const uint8_t* bytes, int count, int x, int y) {
    count = std::min(count, Target::width(context) - x);
    if (count <= 0) return;
    uint8_t* p = at(context, x, y, count);
    if (!p) return;
    std::memcpy(p, bytes, static_cast<std::size_t>(count) * kStride);
    Target::mark(context, x, y, count);
  }
};

// The pattern slots, reading the cell in force; `pixelBytes` bytes a cell
// pixel (0 for one-bit cells).
void devicePatternPixel(RendStruct* context, int x, int y, const FPColour* colour, int pixelBytes);

// Slot 7 of every device: the current span operation once per row.
void deviceRectBySpans(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour);

// The colour-to-bytes slots shared by the band devices and the cell writers.
uint8_t* deviceRGBColourBytes(uint8_t* out, const FPColour* colour);
uint8_t* deviceGreyColourBytes(uint8_t* out, const FPColour* colour);
uint8_t* deviceCMYKColourBytes(uint8_t* out, const FPColour* colour);
