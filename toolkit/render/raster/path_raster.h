#pragma once
// Turning one path node into the point lists that the polygon operations
// consume: the segments are collected as RasterPoints (curves flattened
// into short pieces, a circle kept aside for the circle filler), converted
// to device pixels with duplicates removed, split into subpaths, and handed
// to the context's fill-polygon or outline-polygon operation or to the
// wide-line stroker.
#include "doc/content/path_walk.h"
#include "render/context/rend_struct.h"

struct StrokeDash;

// Pens of a pixel or more (within rounding) are drawn as polygons of their
// width, at least a pixel wide, as other renderers cover them: a one-pixel
// line of single pixels has 0.71 of the pen's area at 45 degrees. Thinner
// pens are lines of single pixels.
constexpr float kWidePen = 0.999f;

// The state of one path being drawn; made per path node by the path
// operation and freed with it.
struct PathRasterState {
  RendStruct* context;
  TRVBuffer* points;     // the context's point buffer, emptied before each path
  int count;             // RasterPoint records in the buffer
  FPPoint current;
  FPPoint start;         // first point of the current subpath
  int justMoved;         // 1 right after a moveto
  int subpathEnds;       // subpath ends marked so far
  int hasCircle;
  FPPoint circleCentre;  // the first circle segment, page units
  float circleRadius;
  int refused;           // a coordinate was not a number: the path is not drawn
  int fillsOrClips;      // the paint code fills or clips
  int converted;         // the points are in device pixels already (the stroke pass reuses them)
  float lineWidth;
  float deviceWidth;     // line width times the vertical scale
  int lineCap;
  int lineJoin;
  float miterLimit;
  float flatness;
  float yScale;
  float xScale;
  const StrokeDash* dash;  // the stroke pass's dash pattern; null: solid
  // Glyph outlines (render/raster/path_glyph.h): set by the record's set-up.
  int glyph;             // the path is a glyph outline being rasterised
  int relative;          // its values are deltas from the pen (the fonts' own outlines)
  float glyphScale;      // factor on glyph coordinates: the oversampling of smoothed text
  FPPoint pen;           // running glyph-space position of the glyph families
  FPMatrix glyphMatrix;  // glyph space to page units, without translation
  int placed;            // the glyph's points are placed (the stroke pass reuses them)
};

// The absolute callbacks for fpPathEnumerate over display-list paths
// (`user` is the PathRasterState). Curves are flattened as they come; a
// coordinate beyond kRasterMaxCoordinate is taken at that distance, and
// one that is not a finite number stops the walk with `refused` set and
// no error (such a path draws nothing). A failed append stops the walk
// with error 4.
const FPPathCallbacks* renderAbsolutePathCallbacks();

// Draws the collected points in `colour` with the context's fill-polygon
// operation (`fill` 1) or its outline-polygon operation (0, thin strokes);
// with `wide` and a device width above 1 the wide-line stroker draws them
// instead. A stroke (thin, or wide) with a dash pattern draws its dashes.
// Nothing is drawn for fewer than two points.
// Also finds whether a clipping path is a rectangle (else the context's
// clip-map-active flag is set). 0, or the error of the operation.
int enumpolysmoveto(PathRasterState* state, int fill, const FPColour* colour, int wide, const VisObj* node);
