#pragma once
// Drawing a display list (a note's icon, the nodes of a selection) into a
// bitmap in memory rather than into a file or a window.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

struct VisObj;

// The largest memory bitmap drawn, in pixels (64 MB of pixels).
constexpr int64_t kMemBitmapMaxPixels = int64_t{1} << 24;

// Draws `list` (nodes of `page`, in page space) at one pixel a unit into a
// new bitmap covering `rect`: columns |round(right) - round(left)| and rows
// |round(top) - round(bottom)| (rounded half away from zero), each at least
// 1. Pixels are 4 bytes, R, G, B and 0, rows from the top; 0xFF where
// nothing was drawn. `colour` is the caller's and is not read. The caller
// frees the buffer (std::free). Null on failure: error 4 with the
// allocation's tag, 19 for a rectangle that is not finite or a bitmap over
// kMemBitmapMaxPixels, 24 without a page or a rectangle, or the walk's error.
uint8_t* ripDisplayListToMem(FPPage* page, VisObj* list, const FPColour* colour, const FPRect* rect);
