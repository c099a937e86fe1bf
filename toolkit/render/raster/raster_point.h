#pragma once
// The rasteriser's point: what a path becomes before it is filled or
// stroked. Page units while a path is collected, device pixels once it is
// converted; the render context's contour-end list splits an array of them
// into subpaths.

struct RasterPoint {
  float x;
  float y;
  int endsSubpath;    // 1 on the last point of a subpath
  int implicitClose;  // 1 on a point added only to close a subpath for filling
};
