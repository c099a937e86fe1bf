#pragma once
// Colour devices: the pixel format of the band buffer and the table of the
// eleven writer operations that put pixels into it. Drawing code never
// addresses pixels itself; it goes through the entries of render_entries.h,
// which clip and map coordinates and then call these writers.
#include <cstdint>

#include "doc/colour/colour_record.h"

struct RendStruct;

// Device codes as a render request names them (and as the context stores them).
enum RenderDeviceCode : uint8_t {
  kDeviceRGB = 5,          // 24 bits: R, G, B
  kDeviceRGB32 = 15,       // 32 bits: R, G, B and a byte the drawing writers leave
  kDeviceMemory = 39,      // 32 bits: R, G, B, 0 in a cell bitmap (memory renders)
  kDeviceMono = 99,        // requested only: stored as 100 with 1 bit per pixel
  kDeviceGrey = 100,       // 8 bits of grey (or 1 bit, see kDeviceMono)
  kDeviceDitheredGrey = 101,  // requested only: stored as 100, dithered at band end
  kDeviceCMYK = 211,       // 32 bits: C, M, Y, K
};

// Band coordinates for the writers: x a column of the band buffer, y a row
// counted from the band's first row. Colours carry components 0..255.
typedef void (*DevicePixelOp)(RendStruct* context, int x, int y, const FPColour* colour);
typedef void (*DeviceSpanOp)(RendStruct* context, int x, int y, int count, const FPColour* colour);
// Columns x0 to x1 - 1 of rows y0 to y1 - 1.
typedef void (*DeviceRectOp)(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour);
typedef void (*DeviceRowStartOp)(int x, int deviceLeft);
typedef void (*DeviceRowCopyOp)(RendStruct* context, const uint8_t* bytes, int count, int x, int y);
// Writes the colour's bytes at `out`; returns the next output position.
typedef uint8_t* (*DeviceColourBytesOp)(uint8_t* out, const FPColour* colour);

struct ColourDevice {
  uint8_t code;          // the stored code (99 and 101 become 100)
  uint8_t bitsPerPixel;
  uint8_t dither;        // 1: grey rows are dithered to 1 bit at band end
  float oversampling;    // 2.0: text drawn at double size and reduced; 1.0: no smoothing
  int32_t components;
  DevicePixelOp pixel;            // slot 0
  DevicePixelOp coveragePixel;    // slot 1: blends by the colour's coverage weight (null for 1 bit)
  DevicePixelOp targetPixel;      // slot 2: what the pattern slots write through
  DeviceSpanOp span;              // slot 3
  DeviceRectOp rect;              // slot 4
  DevicePixelOp patternPixel;     // slot 5: reads the pattern cell in force
  DeviceSpanOp patternSpan;       // slot 6
  DeviceRectOp rectBySpans;       // slot 7: the current span operation once per row
  DeviceRowStartOp rowStart;      // slot 8
  DeviceRowCopyOp rowCopy;        // slot 9
  DeviceColourBytesOp colourBytes;  // slot 10
};

// Fills `context->device` for the requested `code` (its dither flag, bits,
// components, oversampling and the device's band writers). 0, or error 19
// "Bad colour device %d" for a code without a device; the context's device
// is then left as it was.
int renderSelectDevice(RendStruct* context, int code);

// Fills `device` with the writers that draw into the context's cell record
// instead of the band buffer, for a device of `code` and `bitsPerPixel`
// (code 39 is the memory target). 0, or error 19 "Bad colour device %d".
int renderSelectCellDevice(ColourDevice* device, int code, int bitsPerPixel);
