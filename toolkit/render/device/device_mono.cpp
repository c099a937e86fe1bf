#include "render/device/device_mono.h"

#include <algorithm>

#include "render/device/device_writers.h"

namespace {

int gBitPosition = 0;

// White where the byte the grey device writes is above 127, so that one-bit
// and grey pictures agree: its pixels take the value's whole part, its rows
// of image samples the value rounded.
bool isWhite(uint8_t grey) { return grey > 127; }

void setBit(uint8_t* byte, int bit, bool on) {
  uint8_t mask = static_cast<uint8_t>(0x80 >> bit);
  *byte = on ? (*byte | mask) : (*byte & ~mask);
}

template <typename Target>
struct MonoWriters {
  // The byte holding pixel (x, y), or null outside the target's data.
  static uint8_t* at(RendStruct* context, int x, int y) {
    uint8_t* base = Target::base(context);
    if (!base || x < 0) return nullptr;
    int64_t offset = int64_t{y} * ((int64_t{Target::width(context)} + 7) / 8) + x / 8;
    return offset >= 0 && offset < Target::size(context) ? base + offset : nullptr;
  }

  static void pixel(RendStruct* context, int x, int y, const FPColour* colour) {
    uint8_t* byte = at(context, x, y);
    if (!byte) return;
    setBit(byte, x % 8, isWhite(deviceTruncByte(colour->comps[0])));
    Target::mark(context, x, y, 1);
  }

  static void span(RendStruct* context, int x, int y, int count, const FPColour* colour) {
    for (int n = 0; n < count; ++n) pixel(context, x + n, y, colour);
  }

  static void rect(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
    for (int y = std::max(y0, 0); y < std::max(y1, 0); ++y) context->curSpan(context, x0, y, x1 - x0, colour);
  }

  // The source bits stand where they go: bit k of the row sits at the same
  // bit of the same byte counted from the byte of column x.
  static void rowCopy(RendStruct* context, const uint8_t* bytes, int count, int x, int y) {
    count = std::min(count, Target::width(context) - x);
    for (int n = 0; n < count; ++n) {
      uint8_t* byte = at(context, x + n, y);
      if (!byte) return;
      int sourceBit = x % 8 + n;
      setBit(byte, (x + n) % 8, (bytes[sourceBit / 8] >> (7 - sourceBit % 8)) & 1);
      Target::mark(context, x + n, y, 1);
    }
  }
};

void monoPatternPixel(RendStruct* context, int x, int y, const FPColour* colour) {
  devicePatternPixel(context, x, y, colour, 0);
}

void monoPatternSpan(RendStruct* context, int x, int y, int count, const FPColour* colour) {
  for (int n = 0; n < count; ++n) devicePatternPixel(context, x + n, y, colour, 0);
}

void monoRowStart(int x, int deviceLeft) {
  int position = (x - deviceLeft) % 8;
  gBitPosition = position < 0 ? position + 8 : position;
}

uint8_t* monoColourBytes(uint8_t* out, const FPColour* colour) {
  setBit(out, gBitPosition, isWhite(deviceRoundByte(colour->comps[0])));
  if (++gBitPosition < 8) return out;
  gBitPosition = 0;
  return out + 1;
}

template <typename Target>
void fillSlots(ColourDevice* device) {
  device->pixel = MonoWriters<Target>::pixel;
  device->coveragePixel = nullptr;
  device->targetPixel = MonoWriters<Target>::pixel;
  device->span = MonoWriters<Target>::span;
  device->rect = MonoWriters<Target>::rect;
  device->rowStart = monoRowStart;
  device->rowCopy = MonoWriters<Target>::rowCopy;
  device->colourBytes = monoColourBytes;
}

}  // namespace

void deviceFillMonoSlots(ColourDevice* device, bool cell) {
  if (cell) {
    fillSlots<CellTarget>(device);
    device->coveragePixel = device->pixel;
    device->patternPixel = nullptr;
    device->patternSpan = nullptr;
    device->rectBySpans = nullptr;
    return;
  }
  fillSlots<BandTarget>(device);
  device->patternPixel = monoPatternPixel;
  device->patternSpan = monoPatternSpan;
  device->rectBySpans = deviceRectBySpans;
}
