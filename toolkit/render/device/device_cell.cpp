// The cell writers: the same pixel formats as the band devices, drawn into
// the context's cell record (a pattern cell, or the bitmap of a memory
// render) and marking the cell's mask where they write.
#include <cstdint>

#include "core/base/error_status.h"
#include "render/device/device_mono.h"
#include "render/device/device_writers.h"

namespace {

using CellRGB = ByteWriters<CellTarget, 3, 3, 3>;
using CellRGB32 = ByteWriters<CellTarget, 4, 3, 4>;
using CellGrey = ByteWriters<CellTarget, 1, 1, 1>;
using CellCMYK = ByteWriters<CellTarget, 4, 4, 4>;
using CellMemory = ByteWriters<CellTarget, 4, 3, 3, true>;  // R, G, B, 0

// A 32-bit cell takes its colours in component order, rounded.
uint8_t* fourColourBytes(uint8_t* out, const FPColour* colour) { return deviceCMYKColourBytes(out, colour); }

uint8_t* memoryColourBytes(uint8_t* out, const FPColour* colour) {
  deviceRGBColourBytes(out, colour);
  out[3] = 0;
  return out + 4;
}

void noRowStart(int, int) {}

// Single pixels of every cell writer ignore the coverage weight except the
// memory target's, which blends.
template <typename Writers>
void fillSlots(ColourDevice* device, DevicePixelOp coverage, DeviceColourBytesOp colourBytes) {
  device->pixel = Writers::pixel;
  device->coveragePixel = coverage;
  device->targetPixel = Writers::pixel;
  device->span = Writers::span;
  device->rect = Writers::rect;
  device->patternPixel = nullptr;
  device->patternSpan = nullptr;
  device->rectBySpans = nullptr;
  device->rowStart = noRowStart;
  device->rowCopy = Writers::rowCopy;
  device->colourBytes = colourBytes;
}

}  // namespace

int renderSelectCellDevice(ColourDevice* device, int code, int bitsPerPixel) {
  switch (code) {
    case kDeviceRGB: fillSlots<CellRGB>(device, CellRGB::pixel, deviceRGBColourBytes); return 0;
    case kDeviceRGB32: fillSlots<CellRGB32>(device, CellRGB32::pixel, fourColourBytes); return 0;
    case kDeviceGrey:
      if (bitsPerPixel == 1) {
        deviceFillMonoSlots(device, true);
      } else {
        fillSlots<CellGrey>(device, CellGrey::pixel, deviceGreyColourBytes);
      }
      return 0;
    case kDeviceCMYK: fillSlots<CellCMYK>(device, CellCMYK::pixel, deviceCMYKColourBytes); return 0;
    case kDeviceMemory: fillSlots<CellMemory>(device, CellMemory::coveragePixel, memoryColourBytes); return 0;
    default: return trvSetError(kErrOutOfRange, "Bad colour device %d", code);
  }
}
