#pragma once
// Growable arrays that the scan converter, the curve flattener and the
// stroker reuse from polygon to polygon within one render: filling a
// polygon allocates only when it needs more room than every one before.
// Each user has its own slot, so that nested users (a cap flattened while
// a subpath is stroked, then filled) never share one.
#include <cstddef>

#include "core/base/buffer.h"

struct RendStruct;

enum RasterScratchSlot {
  kScratchPolygon,          // the float pairs of a polygon being filled
  kScratchCorners,          // its vertices rounded to whole pixels
  kScratchEdges,            // its edge table
  kScratchActive,           // the edges crossing the row being scanned, in order
  kScratchActiveMerge,      // as much again, to merge the edges starting on a row into them
  kScratchHorizontals,      // its horizontal edges on the band's rows
  kScratchHorizontalIndex,  // where they end, by row
  kScratchCurve,            // the points of a curve being flattened
  kScratchPolyline,         // the points of a subpath being stroked
  kRasterScratchSlots,
};

// Room for `count` records of `size` bytes in the context's `slot`
// (discarding what the slot held), valid until the slot is asked again.
// Null with error 4 `tag` when memory runs out.
void* renderScratch(RendStruct* context, RasterScratchSlot slot, std::size_t count, std::size_t size,
                    const char* tag);

// Frees the context's scratch arrays; the render does this at its end.
void renderScratchFree(RendStruct* context);
