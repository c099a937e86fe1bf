#include "render/raster/path_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/path_node.h"
#include "render/ops/render_clip.h"
#include "render/raster/fill_centres.h"
#include "render/raster/path_dash.h"
#include "render/raster/path_flatten.h"
#include "render/raster/path_glyph.h"
#include "render/raster/raster_range.h"
#include "render/raster/wide_line.h"

namespace {

RasterPoint* pointsOf(PathRasterState* state) { return reinterpret_cast<RasterPoint*>(state->points->data); }

bool appendPoint(PathRasterState* state, FPPoint p, int implicitClose, const char* tag) {
  RasterPoint point = {p.x, p.y, 0, implicitClose};
  if (trvBufferAdd(state->points, &point, sizeof point) != 0) {
    trvSetError(kErrOutOfMemory, "%s", tag);
    return false;
  }
  ++state->count;
  return true;
}

void endSubpath(PathRasterState* state) {
  pointsOf(state)[state->count - 1].endsSubpath = 1;
  ++state->subpathEnds;
}

bool sameTruncated(FPPoint a, FPPoint b) {
  return std::trunc(a.x) == std::trunc(b.x) && std::trunc(a.y) == std::trunc(b.y);
}

PathRasterState* stateOf(void* user) { return static_cast<PathRasterState*>(user); }

// A usable coordinate: finite, and within the rasteriser's range.
bool usable(PathRasterState* state, float* value) {
  if (!std::isfinite(*value)) {
    state->refused = 1;
    return false;
  }
  *value = std::clamp(*value, -kRasterMaxCoordinate, kRasterMaxCoordinate);
  return true;
}

// The segment's points made usable in `out`; false when one is not.
bool usablePoints(PathRasterState* state, std::initializer_list<const FPPoint*> points, FPPoint* out) {
  for (const FPPoint* p : points) {
    *out = *p;
    if (!usable(state, &out->x) || !usable(state, &out->y)) return false;
    ++out;
  }
  return true;
}

int enumMoveTo(const FPPoint* point, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint p;
  if (!usablePoints(state, {point}, &p)) return 0;
  if (state->fillsOrClips && state->count > 0 && !sameTruncated(state->start, state->current) &&
      !appendPoint(state, state->start, 1, "enumMoveTo"))
    return 0;
  if (state->count > 0) endSubpath(state);
  if (!appendPoint(state, p, 0, "enumMoveTo")) return 0;
  state->current = state->start = p;
  state->justMoved = 1;
  return 1;
}

// A drawing segment that comes before any point (content that draws
// without a moveto) starts where it begins itself, not at the origin: the
// path stays within its own box, which the visibility tests use.
void startAt(PathRasterState* state, FPPoint first) {
  if (state->count == 0) state->start = state->current = first;
}

int enumLineTo(const FPPoint* point, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint p;
  if (!usablePoints(state, {point}, &p)) return 0;
  startAt(state, p);
  if (!appendPoint(state, p, 0, "enumLineTo")) return 0;
  state->current = p;
  state->justMoved = 0;
  return 1;
}

// Appends the flattened curve; its first point repeats the current point,
// which the conversion drops.
int appendCurve(PathRasterState* state, int rc, const DrawList& list, const char* tag) {
  if (rc != 0) return 0;
  for (int i = 0; i < list.count; ++i)
    if (!appendPoint(state, list.points[i], 0, tag)) return 0;
  state->current = list.points[list.count - 1];
  state->justMoved = 0;
  return 1;
}

int cubic(PathRasterState* state, FPPoint* controls, const char* tag) {
  startAt(state, controls[1]);
  controls[0] = state->current;
  DrawList list;
  int rc = flattenCubic(state->context, &list, controls, state->flatness, state->deviceWidth,
                        state->context->yScale);
  return appendCurve(state, rc, list, tag);
}

int enumCurveTO(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint controls[4];
  if (!usablePoints(state, {p1, p2, p3}, controls + 1)) return 0;
  return cubic(state, controls, "enumCurveTO");
}

// The second control point is the end point.
int enumYCurveTO(const FPPoint* p1, const FPPoint* p3, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint controls[4];
  if (!usablePoints(state, {p1, p3, p3}, controls + 1)) return 0;
  return cubic(state, controls, "enumYCurveTO");
}

// The first control point is the current point.
int enumVCurveTO(const FPPoint* p2, const FPPoint* p3, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint controls[4];
  if (!usablePoints(state, {p2, p3}, controls + 2)) return 0;
  startAt(state, controls[2]);
  controls[1] = state->current;
  return cubic(state, controls, "enumVCurveTO");
}

int enumQuadTO(const FPPoint* control, const FPPoint* end, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint controls[3];
  if (!usablePoints(state, {control, end}, controls + 1)) return 0;
  startAt(state, controls[1]);
  controls[0] = state->current;
  DrawList list;
  int rc = flattenQuad(state->context, &list, controls, state->flatness, state->deviceWidth,
                       state->context->yScale);
  return appendCurve(state, rc, list, "enumQuadTO");
}

int enumRectTo(const FPPoint* cornerIn, const FPPoint* oppositeIn, void* user) {
  PathRasterState* state = stateOf(user);
  FPPoint given[2];
  if (!usablePoints(state, {cornerIn, oppositeIn}, given)) return 0;
  const FPPoint corner = given[0], opposite = given[1];
  const FPPoint corners[5] = {corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}, corner};
  int first = 0;
  if (state->justMoved && state->count > 0) {
    // The moveto's point becomes the rectangle's first corner.
    RasterPoint& last = pointsOf(state)[state->count - 1];
    last.x = corner.x;
    last.y = corner.y;
    last.implicitClose = 0;
    first = 1;
  } else if (state->count > 0) {
    endSubpath(state);
  }
  for (int i = first; i < 5; ++i)
    if (!appendPoint(state, corners[i], 0, "enumRectTo")) return 0;
  state->start = state->current = corner;
  state->justMoved = 0;
  return 1;
}

// A close right after a moveto is a segment of no length, which a stroke
// under round caps draws as a dot (a glyph's outline draws nothing there).
int enumClosePath(void* user) {
  PathRasterState* state = stateOf(user);
  if (state->count == 0) return 1;
  if (state->justMoved) {
    if (state->lineCap != 1 || state->glyph) return 1;
    if (!appendPoint(state, state->start, 0, "enumClosePath")) return 0;
    state->justMoved = 0;
    return 1;
  }
  if ((state->current.x != state->start.x || state->current.y != state->start.y) &&
      !appendPoint(state, state->start, 0, "enumClosePath"))
    return 0;
  state->current = state->start;
  state->justMoved = 0;
  return 1;
}

// The path is filled as its first circle; later ones are passed over.
int enumCircle(float x, float y, float radius, void* user) {
  PathRasterState* state = stateOf(user);
  if (!usable(state, &x) || !usable(state, &y) || !usable(state, &radius)) return 0;
  if (!state->hasCircle) {
    state->circleCentre = {x, y};
    state->circleRadius = radius;
    state->hasCircle = 1;
  }
  return 1;
}

const FPPathCallbacks kAbsoluteCallbacks = {
    .moveTo = enumMoveTo,
    .lineTo = enumLineTo,
    .curveTo = enumCurveTO,
    .curveY = enumYCurveTO,
    .curveV = enumVCurveTO,
    .rectangle = enumRectTo,
    .circle = enumCircle,
    .twoPoint = enumQuadTO,
    .closePath = enumClosePath,
};

bool near(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// Whether the last point kept is the first of its subpath.
bool startsSubpath(const RasterPoint* points, int kept) { return kept == 1 || points[kept - 2].endsSubpath; }

// Converts the points to device pixels (unless done before) and drops each
// point that repeats the last one kept, recording the subpath ends. Under
// round caps a last subpath whose segments all have no length keeps two
// points (as one that is not the last keeps its end), so that its stroke
// is drawn as a dot.
void convertPoints(PathRasterState* state) {
  RendStruct* context = state->context;
  RasterPoint* points = pointsOf(state);
  int kept = 0, ends = 0;
  for (int i = 0; i < state->count; ++i) {
    RasterPoint p = points[i];
    if (!state->converted) {
      p.x = static_cast<float>(renderBoundDevice(double(p.x) * state->xScale));
      p.y = static_cast<float>(renderBoundDevice(double(p.y) * state->yScale));
    }
    if (kept > 0) {
      const RasterPoint& last = points[kept - 1];
      bool differs = std::fabs(p.x - last.x) >= 0.0001f || std::fabs(p.y - last.y) >= 0.0001f;
      const bool lastDot = i + 1 == state->count && state->lineCap == 1 && !state->glyph && !p.implicitClose &&
                           startsSubpath(points, kept);
      if (!differs && !p.endsSubpath && !last.endsSubpath && !lastDot) continue;
    }
    if (p.endsSubpath) {
      if (kept == 0) {
        --context->contourCount;
      } else {
        context->contourEnds[ends++] = kept;
      }
    }
    points[kept++] = p;
  }
  context->contourCount = ends;
  state->count = kept;
  state->converted = 1;
}

// A clipping path keeps the clip rectangular only when it is the five
// corners of an axis-aligned rectangle starting with a horizontal edge.
void checkRectangleClip(PathRasterState* state) {
  RendStruct* context = state->context;
  int code = context->paintCode;
  if (!fpPaintCodeClips(code) || context->clipMapActive) return;
  const RasterPoint* p = pointsOf(state);
  bool rectangle = state->count == 5 && near(p[0].y, p[1].y) && near(p[0].x, p[3].x) && near(p[2].y, p[3].y) &&
                   near(p[1].x, p[2].x);
  if (!rectangle) context->clipMapActive = 1;
}

// A clip path waiting to be found a rectangle readies the maps once it is
// not one; a rectangle it stays is held by the clip rectangle alone.
int readyPendingClipMap(RendStruct* context) {
  if (!context->clipMapPending || !context->clipMapActive) return 0;
  context->clipMapPending = 0;
  return renderClipMapBegin(context);
}

// Hands the converted points to the wide-line stroker or to the context's
// polygon operation.
int drawPoints(PathRasterState* state, RasterPoint* points, int fill, const FPColour* colour, int wide) {
  RendStruct* context = state->context;
  if (wide && state->deviceWidth >= kWidePen) return strokeWidePath(context, state, colour, points);
  if (fill) return context->ops.fillPoly(context, points, state->count, colour, wide);
  return context->ops.drawPoly(context, points, state->count, colour);
}

int drawSolid(PathRasterState* state, int fill, const FPColour* colour, int wide) {
  return drawPoints(state, pointsOf(state), fill, colour, wide);
}

// Strokes the dashes instead of the path, with their own subpath ends for
// the while; the path's points stay as they are for a clip that follows.
int drawDashed(PathRasterState* state, int fill, const FPColour* colour, int wide) {
  RendStruct* context = state->context;
  std::vector<RasterPoint> dashes;
  std::vector<int32_t> ends;
  std::vector<FPPoint> dots;
  const bool roundDots = wide && state->deviceWidth >= kWidePen && state->lineCap == 1;
  bool solid = false;
  if (int rc = renderDashPoints(context, state->dash, state->xScale, state->yScale, pointsOf(state), state->count,
                                &dashes, &ends, roundDots ? &dots : nullptr, &solid))
    return rc;
  if (solid) return drawSolid(state, fill, colour, wide);
  for (const FPPoint& dot : dots) fillDotCentres(context, dot.x, dot.y, state->lineWidth * state->xScale / 2, colour);
  if (dashes.empty()) return 0;
  PathRasterState dashed = *state;
  dashed.count = static_cast<int>(dashes.size());
  int32_t* pathEnds = context->contourEnds;
  const int pathEndCount = context->contourCount;
  context->contourEnds = ends.data();
  context->contourCount = static_cast<int>(ends.size());
  const int rc = drawPoints(&dashed, dashes.data(), fill, colour, wide);
  context->contourEnds = pathEnds;
  context->contourCount = pathEndCount;
  return rc;
}

int drawStrokeOrFill(PathRasterState* state, int fill, const FPColour* colour, int wide) {
  const bool stroke = wide || !fill;
  if (stroke && state->dash && state->dash->count > 0) return drawDashed(state, fill, colour, wide);
  return drawSolid(state, fill, colour, wide);
}

}  // namespace

const FPPathCallbacks* renderAbsolutePathCallbacks() { return &kAbsoluteCallbacks; }

int enumpolysmoveto(PathRasterState* state, int fill, const FPColour* colour, int wide, const VisObj*) {
  if (state->count <= 1) return 0;
  RendStruct* context = state->context;
  if ((state->glyph || (state->fillsOrClips && state->deviceWidth < kWidePen)) && !state->converted &&
      (state->current.x != state->start.x || state->current.y != state->start.y) &&
      !appendPoint(state, state->start, 1, "enumpolysmoveto"))
    return trvGetError();
  context->contourEnds = nullptr;
  if (state->subpathEnds > 0) {
    context->contourEnds = static_cast<int32_t*>(
        trvMalloc(sizeof(int32_t) * static_cast<std::size_t>(state->subpathEnds), "enumpolysmoveto"));
    if (!context->contourEnds) return trvGetError();
  }
  context->contourCount = state->subpathEnds;
  convertPoints(state);
  checkRectangleClip(state);
  int rc = readyPendingClipMap(context);
  // A clip still pending is a rectangle that the clip rectangle holds.
  if (rc == 0 && !context->clipMapPending) {
    rc = state->glyph ? renderDrawGlyphPoints(state, fill, colour, wide, drawSolid)
                      : drawStrokeOrFill(state, fill, colour, wide);
  }
  std::free(context->contourEnds);
  context->contourEnds = nullptr;
  context->contourCount = 0;
  return rc;
}
