#pragma once
// The render operations: the table through which the display-list walk
// hands every drawable node to the rasteriser. A render fills it at set-up
// and the walker keeps a copy; a slot left null is an operation this render
// does not offer.
#include "core/geometry/geometry_types.h"
#include "core/objects/char_string.h"
#include "doc/colour/colour_record.h"
#include "doc/content/image_info.h"
#include "render/raster/raster_point.h"

struct FPFont;
struct RawFont;
struct RendStruct;
struct VisObj;

struct RenderOps {
  int (*beginBand)(RendStruct* context, const FPRect* mediaBox, const FPRect* cropBox);      // slot 0
  int (*text)(RendStruct* context, VisObj* textNode, const FPQuad* quad, FPFont* font, RawFont* program,
              const FPCharString* chars);                                                    // slot 1
  int (*path)(RendStruct* context, VisObj* textNode, FPFont* font, VisObj* pathNode, int outline);  // slot 2
  int (*saveState)(RendStruct* context);                                                     // slot 3
  int (*restoreState)(RendStruct* context);                                                  // slot 4
  int (*image)(RendStruct* context, const FPQuad* quad, VisObj* imageNode, FPImageInfo* info);  // slot 5
  int (*drawPoly)(RendStruct* context, RasterPoint* points, int count, const FPColour* colour);  // slot 6
  int (*fillPoly)(RendStruct* context, RasterPoint* points, int count, const FPColour* colour,
                  int wide);                                                                 // slot 7
  int (*endBand)(RendStruct* context);                                                       // slot 8
};
