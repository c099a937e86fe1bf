#include "render/raster/path_raster.h"

#include <cmath>
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/path_node.h"
#include "render/ops/render_seams.h"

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

int enumMoveTo(const FPPoint* p, void* user) {
  PathRasterState* state = stateOf(user);
  if (state->fillsOrClips && state->count > 0 && !sameTruncated(state->start, state->current) &&
      !appendPoint(state, state->start, 1, "enumMoveTo"))
    return 0;
  if (state->count > 0) endSubpath(state);
  if (!appendPoint(state, *p, 0, "enumMoveTo")) return 0;
  state->current = state->start = *p;
  state->justMoved = 1;
  return 1;
}

int enumLineTo(const FPPoint* p, void* user) {
  PathRasterState* state = stateOf(user);
  if (!appendPoint(state, *p, 0, "enumLineTo")) return 0;
  state->current = *p;
  state->justMoved = 0;
  return 1;
}

int enumRectTo(const FPPoint* corner, const FPPoint* opposite, void* user) {
  PathRasterState* state = stateOf(user);
  const FPPoint corners[5] = {*corner, {opposite->x, corner->y}, *opposite, {corner->x, opposite->y}, *corner};
  int first = 0;
  if (state->justMoved && state->count > 0) {
    // The moveto's point becomes the rectangle's first corner.
    RasterPoint& last = pointsOf(state)[state->count - 1];
    last.x = corner->x;
    last.y = corner->y;
    last.implicitClose = 0;
    first = 1;
  } else if (state->count > 0) {
    endSubpath(state);
  }
  for (int i = first; i < 5; ++i)
    if (!appendPoint(state, corners[i], 0, "enumRectTo")) return 0;
  state->start = state->current = *corner;
  state->justMoved = 0;
  return 1;
}

int enumClosePath(void* user) {
  PathRasterState* state = stateOf(user);
  if (state->justMoved || state->count == 0) return 1;
  if ((state->current.x != state->start.x || state->current.y != state->start.y) &&
      !appendPoint(state, state->start, 0, "enumClosePath"))
    return 0;
  state->current = state->start;
  state->justMoved = 0;
  return 1;
}

int enumCurveTO(const FPPoint*, const FPPoint*, const FPPoint*, void*) { return renderSeamCurve(); }
int enumShortCurve(const FPPoint*, const FPPoint*, void*) { return renderSeamCurve(); }

int enumCircle(float, float, float, void* user) {
  stateOf(user)->hasCircle = 1;
  return 1;
}

const FPPathCallbacks kAbsoluteCallbacks = {
    .moveTo = enumMoveTo,
    .lineTo = enumLineTo,
    .curveTo = enumCurveTO,
    .curveY = enumShortCurve,
    .curveV = enumShortCurve,
    .rectangle = enumRectTo,
    .circle = enumCircle,
    .twoPoint = enumShortCurve,
    .closePath = enumClosePath,
};

bool near(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// Converts the points to device pixels (unless done before) and drops each
// point that repeats the last one kept, recording the subpath ends.
void convertPoints(PathRasterState* state) {
  RendStruct* context = state->context;
  RasterPoint* points = pointsOf(state);
  int kept = 0, ends = 0;
  for (int i = 0; i < state->count; ++i) {
    RasterPoint p = points[i];
    if (!state->converted) {
      p.x *= state->xScale;
      p.y *= state->yScale;
    }
    if (kept > 0) {
      const RasterPoint& last = points[kept - 1];
      bool differs = std::fabs(p.x - last.x) >= 0.0001f || std::fabs(p.y - last.y) >= 0.0001f;
      if (!differs && !p.endsSubpath && !last.endsSubpath) continue;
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

}  // namespace

const FPPathCallbacks* renderAbsolutePathCallbacks() { return &kAbsoluteCallbacks; }

int enumpolysmoveto(PathRasterState* state, int fill, const FPColour* colour, int wide, const VisObj*) {
  if (state->count <= 1) return 0;
  RendStruct* context = state->context;
  if (state->fillsOrClips && state->deviceWidth <= 1.0f && !state->converted &&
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
  int rc;
  if (wide && state->deviceWidth > 1.0f) {
    rc = renderSeamWideLine();
  } else if (fill) {
    rc = context->ops.fillPoly(context, pointsOf(state), state->count, colour, wide);
  } else {
    rc = context->ops.drawPoly(context, pointsOf(state), state->count, colour);
  }
  std::free(context->contourEnds);
  context->contourEnds = nullptr;
  context->contourCount = 0;
  return rc;
}
