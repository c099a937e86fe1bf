#pragma once
// Turning one path node into the point lists that the polygon operations
// consume: the segments are collected as RasterPoints (straight segments
// and rectangles; curves and circles are not drawn yet), converted to
// device pixels with duplicates removed, split into subpaths, and handed to
// the context's fill-polygon or outline-polygon operation.
#include "doc/content/path_walk.h"
#include "render/context/rend_struct.h"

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
  int fillsOrClips;      // the paint code fills or clips
  int converted;         // the points are in device pixels already (the stroke pass reuses them)
  float lineWidth;
  float deviceWidth;     // line width times the vertical scale
  int lineCap;
  int lineJoin;
  float flatness;
  float yScale;
  float xScale;
};

// The absolute callbacks for fpPathEnumerate over display-list paths
// (`user` is the PathRasterState). A failed append stops the walk with
// error 4; a segment kind that cannot be drawn yet stops it with error 26.
const FPPathCallbacks* renderAbsolutePathCallbacks();

// Draws the collected points in `colour` with the context's fill-polygon
// operation (`fill` 1) or its outline-polygon operation (0, thin strokes);
// with `wide` and a device width above 1 the wide-line stroker draws them
// instead. Nothing is drawn for fewer than two points.
// Also finds whether a clipping path is a rectangle (else the context's
// clip-map-active flag is set). 0, or the error of the operation.
int enumpolysmoveto(PathRasterState* state, int fill, const FPColour* colour, int wide, const VisObj* node);
