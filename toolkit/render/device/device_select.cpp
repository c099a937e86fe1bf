// The device table: each requested code chooses the band's pixel format and
// the writers that fill it.
#include <cstdint>

#include "core/base/error_status.h"
#include "render/device/device_mono.h"
#include "render/device/device_writers.h"

namespace {

using RGBWriters = ByteWriters<BandTarget, 3, 3, 3>;
using RGB32Writers = ByteWriters<BandTarget, 4, 3, 4>;  // pixels leave the fourth byte, fills write it
using GreyWriters = ByteWriters<BandTarget, 1, 1, 1>;
using CMYKWriters = ByteWriters<BandTarget, 4, 4, 4>;

// The pixel slot has no argument for the cell's bytes per pixel, so each size gets its own
// instance with the number built in.
template <int kPixelBytes>
void patternPixel(RendStruct* context, int x, int y, const FPColour* colour) {
  devicePatternPixel(context, x, y, colour, kPixelBytes);
}

// Every pixel looks up the cell by itself, because the cell may repeat, turn or leave masked gaps
// within one span.
template <int kPixelBytes>
void patternSpan(RendStruct* context, int x, int y, int count, const FPColour* colour) {
  for (int n = 0; n < count; ++n) devicePatternPixel(context, x + n, y, colour, kPixelBytes);
}

// Whole-byte pixels have no bit position to set up, unlike the one-bit device, which needs this
// slot.
void noRowStart(int, int) {}

// The view's row callback takes image rows in B, G, R order.
uint8_t* bgrColourBytes(uint8_t* out, const FPColour* colour) {
  for (int i = 0; i < 3; ++i) out[i] = deviceRoundByte(colour->comps[2 - i]);
  // The step of four must match the stride of RGB32Writers, whose rowCopy takes four bytes a
  // pixel; the fourth is not written here.
  return out + 4;
}

// kPixelBytes must equal the stride of Writers, since the pattern slots use it to find pixels in
// the cell.
template <typename Writers, int kPixelBytes>
void fillByteSlots(ColourDevice* device, DeviceColourBytesOp colourBytes) {
  device->pixel = Writers::pixel;
  device->coveragePixel = Writers::coveragePixel;
  // devicePatternPixel writes through this slot, so it must stay a plain writer: a pattern writer
  // here would call itself without end.
  device->targetPixel = Writers::pixel;
  device->span = Writers::span;
  device->rect = Writers::rect;
  device->patternPixel = patternPixel<kPixelBytes>;
  device->patternSpan = patternSpan<kPixelBytes>;
  device->rectBySpans = deviceRectBySpans;
  device->rowStart = noRowStart;
  device->rowCopy = Writers::rowCopy;
  device->colourBytes = colourBytes;
}

void setFormat(ColourDevice* device, int code, int bits, int components, int dither, float oversampling) {
  device->code = static_cast<uint8_t>(code);
  device->bitsPerPixel = static_cast<uint8_t>(bits);
  device->components = components;
  device->dither = static_cast<uint8_t>(dither);
  device->oversampling = oversampling;
}

}  // namespace

// Fills only the context's device record; curPixel, curSpan and curRect are not changed here.
int renderSelectDevice(RendStruct* context, int code) {
  ColourDevice* device = &context->device;
  switch (code) {
    case kDeviceRGB:
      setFormat(device, kDeviceRGB, 24, 3, 0, 2.0f);
      fillByteSlots<RGBWriters, 3>(device, deviceRGBColourBytes);
      return 0;
    case kDeviceRGB32:
      setFormat(device, kDeviceRGB32, 32, 3, 0, 2.0f);
      fillByteSlots<RGB32Writers, 4>(device, bgrColourBytes);
      return 0;
    case kDeviceMono:
      // One-bit output is stored as kDeviceGrey with 1 bit, the pair by which
      // renderSelectCellDevice picks its one-bit writers.
      setFormat(device, kDeviceGrey, 1, 1, 0, 1.0f);
      deviceFillMonoSlots(device, false);
      return 0;
    case kDeviceGrey:
    case kDeviceDitheredGrey:
      setFormat(device, kDeviceGrey, 8, 1, code == kDeviceDitheredGrey, 2.0f);
      fillByteSlots<GreyWriters, 1>(device, deviceGreyColourBytes);
      return 0;
    case kDeviceCMYK:
      setFormat(device, kDeviceCMYK, 32, 4, 0, 2.0f);
      fillByteSlots<CMYKWriters, 4>(device, deviceCMYKColourBytes);
      return 0;
    // A bad code reaches no setFormat call, so the device keeps its former format and slots.
    default: return trvSetError(kErrOutOfRange, "Bad colour device %d", code);
  }
}
