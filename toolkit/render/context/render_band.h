#pragma once
// Bands: the output is drawn in horizontal stripes whose height follows
// from the memory budget, so that a page of any size renders in bounded
// memory. Every band walks the whole display list again; only the pixels
// of its rows are written.
#include "render/context/rend_struct.h"

// Largest output width or height in pixels a render accepts.
constexpr int32_t kRenderMaxPixels = 1000000;

// Slot 0: starts a band. At band 1 it settles the area, the scales, the
// output size, the device frame and the stripes; then it allocates the band
// buffer and both clip maps, clears them and sets the band's rows and the
// clip. 0, or error 19 "zero height or width of output" (before any band
// memory is allocated), 19 "output too large", or renderAllocBand's error.
int renderBeginBand(RendStruct* context, const FPRect* mediaBox, const FPRect* cropBox);

// Slot 8: ends a band: dithers its rows when the device asks for it and
// hands them to the sink. 0, or the recorded error when the band has no
// buffer, or error 4 "rend dither1" / "rend dither2", or the sink's error.
int renderEndBand(RendStruct* context);

// Rows a full stripe holds within the budget (at least one), the rows the
// full stripes cover and the number of stripes.
void renderComputeStripes(RendStruct* context);

// Allocates the band buffer and both clip maps for the current band,
// halving the budget and trying again while memory runs short. 0, or error
// 4 "stripes too large" when even a smaller budget fails.
int renderAllocBand(RendStruct* context);

// Frees the band buffer, both clip maps and the clip maps the saved states
// hold; the state stack becomes empty.
void renderFreeBandMemory(RendStruct* context);
