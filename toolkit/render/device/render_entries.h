#pragma once
// The four drawing entries every drawing routine calls with device
// coordinates (page units times the scale, y upwards). Each clips to the
// clip rectangle, the band and the clip mask, maps the point to a band
// column and row, and calls the context's current operation. While a clip
// path is drawn into the scratch clip map the coordinates go to the
// clip-map writers unchanged.
#include <cstdint>

#include "render/context/rend_struct.h"

void renderPutPixel(RendStruct* context, int x, int y, const FPColour* colour);

// A row of a glyph's coverage bytes from x rightwards on device row y: each
// byte but 0xFF (no ink) is drawn as renderPutPixel draws `ink` with that
// coverage, the clip and band worked out once for the row.
void renderPutCoverageRow(RendStruct* context, int x, int y, const uint8_t* coverage, int count, FPColour* ink);

// `count` pixels from x rightwards on device row y.
void renderPutSpan(RendStruct* context, int x, int y, int count, const FPColour* colour);

// The rectangle from x0 to x1 and from yBottom to yTop (device units); it
// covers the pixels of the device rows above yBottom up to yTop and of the
// columns from x0 up to (not including) x1.
void renderPutRect(RendStruct* context, float x0, float x1, float yBottom, float yTop, const FPColour* colour);

// A row of device bytes (built with the device's row-start and
// colour-to-bytes slots) from x rightwards on device row y.
void renderPutRow(RendStruct* context, const uint8_t* bytes, int count, int x, int y);

// The band row (0 the band's first) of device row y, or -1 outside the band's rows.
int renderBandRowOf(const RendStruct* context, int64_t y);

// The clip map 1 byte of band pixel (x, y); 0 outside the band.
int renderClipMapAt(const RendStruct* context, int x, int y);

// The cell mask byte at (column, row); 1 when the cell has no mask.
int renderCellMaskAt(const RendStruct* context, int column, int row);

// 1 when the device point lies outside the integer clip: x < left,
// x >= right, y <= bottom or y > top.
int renderOutsideClip(const RendStruct* context, int x, int y);
