#include "render/ops/render_path_op.h"

#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "render/ops/render_clip.h"
#include "render/glyph/glyph_record.h"
#include "render/raster/path_dash.h"
#include "render/raster/path_glyph.h"
#include "render/paint/paint_select.h"
#include "render/raster/fill_circle.h"
#include "render/pattern/shading_run.h"

namespace {

// The flatness of glyph outlines, in page units.
constexpr float kGlyphFlatness = 1.0f / 72;

struct PathDraw {
  RendStruct* context;
  VisObj* node;
  PathRasterState state;
  bool enumerated;
  int enumerateStatus;  // kept: a path that could not be collected is never drawn in part
  const FPPathCallbacks* callbacks;
  StrokeDash dash;  // solid unless the path's own stroke is dashed
};

int enumerate(PathDraw* draw) {
  if (draw->enumerated) {
    if (draw->enumerateStatus == kErrNotAvailable) trvSetError(kErrNotAvailable, "A path segment cannot be drawn yet");
    return draw->enumerateStatus;
  }
  draw->enumerated = true;
  if (!fpPathEnumerate(draw->node, draw->callbacks, &draw->state) && !draw->state.refused)
    draw->enumerateStatus = trvGetError() ? trvGetError() : trvSetError(kErrInternal, "Path walk stopped");
  return draw->enumerateStatus;
}

// Fills the path's polygons (or its circle) with the fill-polygon operation
// in force: a refused path fills nothing.
int fillPath(PathDraw* draw, const FPColour* colour) {
  if (int rc = enumerate(draw)) return rc;
  if (draw->state.refused) return 0;
  if (draw->state.hasCircle) return fillCirclePath(draw->context, &draw->state, colour);
  return enumpolysmoveto(&draw->state, 1, colour, 0, draw->node);
}

int drawFill(PathDraw* draw, FPColour* fill, const FPRect* box) {
  FPColour colour;
  if (int rc = paintSelect(draw->context, &colour, fill, box, draw->node, 0)) return rc;
  return fillPath(draw, &colour);
}

int drawStroke(PathDraw* draw, FPColour* stroke, const FPRect* box) {
  draw->context->drawingIntoClipMap = 0;
  FPColour colour;
  if (int rc = paintSelect(draw->context, &colour, stroke, box, draw->node, 1)) return rc;
  if (int rc = enumerate(draw)) return rc;
  if (draw->state.refused) return 0;
  draw->state.dash = &draw->dash;
  const bool thin = draw->state.deviceWidth < kWidePen;
  const int rc = enumpolysmoveto(&draw->state, thin ? 0 : 1, &colour, thin ? 0 : 1, draw->node);
  draw->state.dash = nullptr;
  return rc;
}

int applyClip(PathDraw* draw, const FPRect* box) {
  RendStruct* context = draw->context;
  FPRect scaled;
  renderScaleBox(context, box, &scaled);
  FPRect rounded = {static_cast<float>(renderRound(scaled.top)), static_cast<float>(renderRound(scaled.left)),
                    static_cast<float>(renderRound(scaled.bottom)), static_cast<float>(renderRound(scaled.right))};
  if (!fpRectOverlap(&rounded, &context->bandRect)) {
    context->clipMap1InSync = 0;
    renderClipMakeEmpty(context);
    return 0;
  }
  renderClipToBox(context, &scaled);
  if (renderClipIsEmpty(context)) return 0;
  // While every clip in force is a rectangle, clip map 1 is all visible and
  // the clip rectangle holds them all: a clip path goes into the maps only
  // once it turns out to be another shape (pages clip to rectangles by the
  // thousand, each map pass the size of the clip).
  context->clipMapPending = !context->clipMapActive;
  if (!context->clipMapPending)
    if (int rc = renderClipMapBegin(context)) return rc;
  renderUseClipMapWriters(context);
  const FPColour ink = {};
  int rc = fillPath(draw, &ink);
  renderUseDeviceWriters(context);
  if (rc == 0 && draw->state.refused) {
    renderClipMakeEmpty(context);  // a clip path that is not numbers hides what it holds
  } else if (rc == 0 && !context->clipMapPending) {
    renderClipCombine(context, 0);
  }
  context->clipMapPending = 0;
  return rc;
}

// Keeps the first "cannot be drawn yet" and goes on; other errors end the path.
bool keep(int* undrawn, int rc) {
  if (rc == kErrNotAvailable) {
    if (!*undrawn) *undrawn = rc;
    return true;
  }
  return rc == 0;
}

int drawPath(PathDraw* draw) {
  RendStruct* context = draw->context;
  VisObj* node = draw->node;
  int code = fpVisGetPaintCode(node);
  draw->state.flatness /= draw->state.xScale;
  context->paintCode = static_cast<int16_t>(code & 0xFF);
  const FPRect* box = fpVisGetBBox(node);
  bool clips = renderPaintClips(code);
  if (!clips && !renderStrokeVisible(context, box, draw->state.deviceWidth)) return 0;
  FPColour fill, stroke;
  fpVisGetPathColours(node, &fill, &stroke);
  // A shaded path whose run is as its expansion made it paints the shading
  // itself; the run's steps are passed over (render/pattern/shading_run.h).
  if (shadingRunPaintsItself(context, node)) fill = fpVisPath(node)->paint;
  int undrawn = 0;
  if (renderPaintFills(code) && !keep(&undrawn, drawFill(draw, &fill, box))) return trvGetError();
  bool clipOutline = clips && context->showClipOutlines && !fpVisIsClippingMask(node);
  if (fpPathIsStroked(node, 1) || clipOutline) {
    if (!clipOutline) renderStrokeDashRead(node, &draw->dash);
    if (clipOutline) {
      stroke = context->defaultColours[1];
      draw->state.deviceWidth = 3;
      draw->state.lineWidth = 3 / context->xScale;
    }
    if (!keep(&undrawn, drawStroke(draw, &stroke, box))) return trvGetError();
  }
  if (clips && !keep(&undrawn, applyClip(draw, box))) return trvGetError();
  return undrawn ? trvSetError(kErrNotAvailable, "Part of a path cannot be drawn yet") : 0;
}

// Paths of glyph outlines and glyph procedures: the fonts' own outlines
// come through the glyph families, Type 3 procedures (already in page
// units) through the absolute one, flattened finely. A glyph being cached
// is drawn into its slot by the rasteriser's glyph placing.
int renderOutlinePathOp(PathDraw* draw) {
  RendStruct* context = draw->context;
  VisObj* node = draw->node;
  const bool ownOutline = context->glyphOutlineMode && !context->type3Glyph && !context->cellTarget;
  if (ownOutline) draw->callbacks = renderGlyphPathCallbacks();
  draw->state.glyph = ownOutline;
  draw->state.flatness = kGlyphFlatness;
  const int code = fpVisGetPaintCode(node);
  context->paintCode = static_cast<int16_t>(code & 0xFF);
  const FPRect* box = fpVisGetBBox(node);
  FPColour fill, stroke;
  fpVisGetPathColours(node, &fill, &stroke);
  int undrawn = 0;
  if (renderPaintFills(code) && !keep(&undrawn, drawFill(draw, &fill, box))) return trvGetError();
  if (fpPathIsStroked(node, 1) && !keep(&undrawn, drawStroke(draw, &stroke, box))) return trvGetError();
  return undrawn ? trvSetError(kErrNotAvailable, "Part of a glyph cannot be drawn yet") : 0;
}

}  // namespace

int renderPaintFills(int code) {
  switch (code) {
    case kPaintFillStroke:
    case kPaintEOFillStroke:
    case kPaintFill:
    case kPaintEOFill:
    case kPaintShading: return 1;
    default: return code >= kPaintGradientFillStroke && code <= kPaintGradientEOFill;
  }
}

int renderPaintClips(int code) { return fpPaintCodeClips(code); }

void renderPathRecordNew(RendStruct* context, VisObj* node, PathRasterState* state) {
  trvBufferReset(context->points);
  *state = PathRasterState{};
  state->context = context;
  state->points = context->points;
  state->lineWidth = fpPathGetLineWidth(node);
  state->deviceWidth = state->lineWidth * context->yScale;
  state->fillsOrClips = fpPathFillsOrClips(node);
  state->lineCap = fpPathGetLineCap(node);
  state->lineJoin = fpPathGetLineJoin(node);
  state->miterLimit = fpPathGetMiterLimit(node);
  state->flatness = static_cast<float>(fpPathGetFlatness(node));
  state->xScale = context->xScale;
  state->yScale = context->yScale;
}

int renderPathOp(RendStruct* context, VisObj* textNode, FPFont* font, VisObj* node, int outline) {
  if (shadingRunStepPassedOver(context, node)) return 0;
  PathDraw draw = {context, node, {}, false, 0, renderAbsolutePathCallbacks(), {}};
  renderPathRecordNew(context, node, &draw.state);
  renderPathRecordSetup(context, textNode, font, &draw.state);
  int rc = outline && !renderPaintClips(fpVisGetPaintCode(node)) ? renderOutlinePathOp(&draw) : drawPath(&draw);
  renderUseDeviceWriters(context);
  return rc;
}
