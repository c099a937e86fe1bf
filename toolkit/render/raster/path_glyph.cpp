/*
 * Turns the drawing steps of a glyph into raster points and puts the finished outline where it is
 * to be drawn. The callbacks move the pen, map it through the glyph matrix and hand the result to
 * the absolute path callbacks, all sharing one PathRasterState through the user pointer. Once the
 * outline is collected, renderDrawGlyphPoints either sizes the current cache slot to it and draws
 * there, or shifts the points to the glyph origin and draws without a slot.
 */
#include "render/raster/path_glyph.h"

#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"
#include "render/glyph/glyph_cache.h"
#include "render/glyph/glyph_slot.h"

namespace {

PathRasterState* stateOf(void* user) { return static_cast<PathRasterState*>(user); }

const FPPathCallbacks& absolute() { return *renderAbsolutePathCallbacks(); }

// The page point of a glyph coordinate pair: the pen moves by it (or to it)
// and is mapped through the glyph matrix.
FPPoint advance(PathRasterState* state, const FPPoint* value) {
  const FPPoint scaled = {value->x * state->glyphScale, value->y * state->glyphScale};
  // The pen is kept in scaled glyph units, before the matrix, so relative steps add up unmapped.
  // The matrix's translation is left out, as placement supplies the position.
  state->pen = state->relative ? FPPoint{state->pen.x + scaled.x, state->pen.y + scaled.y} : scaled;
  const FPMatrix& m = state->glyphMatrix;
  return {m.a * state->pen.x + m.c * state->pen.y, m.b * state->pen.x + m.d * state->pen.y};
}

int enumRelMoveTo(const FPPoint* value, void* user) {
  PathRasterState* state = stateOf(user);
  // A subpath still open away from its start is closed before the move; a failed close stops the
  // outline.
  if (state->count > 0 && !state->justMoved && (state->current.x != state->start.x || state->current.y != state->start.y) &&
      !absolute().closePath(user))
    return 0;
  const FPPoint p = advance(state, value);
  return absolute().moveTo(&p, user);
}

int enumRelLineTo(const FPPoint* value, void* user) {
  const FPPoint p = advance(stateOf(user), value);
  return absolute().lineTo(&p, user);
}

int enumRelCurveTO(const FPPoint* v1, const FPPoint* v2, const FPPoint* v3, void* user) {
  PathRasterState* state = stateOf(user);
  // Each call moves the pen, so the order counts: relative steps of 1, 1 and 1 from 0 at scale 1
  // give 1, 2 and 3.
  const FPPoint p1 = advance(state, v1), p2 = advance(state, v2), p3 = advance(state, v3);
  return absolute().curveTo(&p1, &p2, &p3, user);
}

int enumRelQuadTO(const FPPoint* control, const FPPoint* end, void* user) {
  PathRasterState* state = stateOf(user);
  const FPPoint p1 = advance(state, control), p2 = advance(state, end);
  return absolute().twoPoint(&p1, &p2, user);
}

// The fallback font's procedures (whole points) are made of rectangles:
// each becomes a closed subpath of four lines.
int glyphRectTo(const FPPoint* corner, const FPPoint* opposite, void* user) {
  // The corners are whole points, so they form the rectangle only while `relative` is off.
  const FPPoint corners[4] = {{opposite->x, corner->y}, *opposite, {corner->x, opposite->y}, *corner};
  if (!enumRelMoveTo(corner, user)) return 0;
  for (const FPPoint& p : corners)
    if (!enumRelLineTo(&p, user)) return 0;
  return absolute().closePath(user);
}

int enumRelClosePath(void* user) { return absolute().closePath(user); }

const FPPathCallbacks kGlyphCallbacks = {
    .moveTo = enumRelMoveTo,
    .lineTo = enumRelLineTo,
    .curveTo = enumRelCurveTO,
    .curveY = nullptr,
    .curveV = nullptr,
    .rectangle = glyphRectTo,
    .circle = nullptr,
    .twoPoint = enumRelQuadTO,
    .closePath = enumRelClosePath,
};

RasterPoint* pointsOf(PathRasterState* state) { return reinterpret_cast<RasterPoint*>(state->points->data); }

void movePoints(PathRasterState* state, float dx, float dy) {
  RasterPoint* points = pointsOf(state);
  for (int i = 0; i < state->count; ++i) points[i].x += dx, points[i].y += dy;
}

struct Box {
  float minX, minY, maxX, maxY;
};

// Needs at least one point, since the box starts from the first.
Box boxOf(PathRasterState* state) {
  const RasterPoint* p = pointsOf(state);
  Box box = {p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < state->count; ++i) {
    box.minX = std::fmin(box.minX, p[i].x), box.maxX = std::fmax(box.maxX, p[i].x);
    box.minY = std::fmin(box.minY, p[i].y), box.maxY = std::fmax(box.maxY, p[i].y);
  }
  return box;
}

// The rounded extent plus one, raised to an even number: 3 to 9 gives 6 + 1 = 7, so 8.
int64_t sideOf(float low, float high) {
  int64_t side = static_cast<int64_t>(double{high} - low + 0.5) + 1;
  return side % 2 ? side + 1 : side;
}

GlyphSlot* slotOf(const RendStruct* context) {
  const FontLookup* lookup = context->fontLookup;
  if (context->uncachedGlyph || !lookup || !lookup->current || context->currentSlot < 0 ||
      context->currentSlot >= kGlyphSlotCount)
    return nullptr;
  return glyphCacheSlot(lookup->current, context->currentSlot);
}

// Sizes the slot's bitmaps to the glyph's box, their offsets its corner.
// False when the bitmap cannot be made (the slot is left empty).
bool placeInSlot(PathRasterState* state, GlyphSlot* slot) {
  const RendStruct* context = state->context;
  const Box box = boxOf(state);
  int64_t width = sideOf(box.minX, box.maxX), rows = sideOf(box.minY, box.maxY);
  const int32_t xOffset = static_cast<int32_t>(std::lround(box.minX));
  const int32_t yOffset = static_cast<int32_t>(std::lround(box.minY));
  // A box starting beyond zero has its offset added to the size: 3 to 9 gives 8 + 3 = 11 columns.
  // A negative offset adds nothing.
  if (box.minX > 0) width += xOffset;
  if (box.minY > 0) rows += yOffset;
  std::free(slot->bitmap);
  std::free(slot->coverage);
  *slot = GlyphSlot{};
  slot->lowestY = box.minY, slot->highestY = box.maxY;
  slot->bitmap = glyphBitmapNew(width, rows, "charMap");
  const bool halves = context->smoothingOn && context->device.bitsPerPixel != 1;
  if (slot->bitmap && halves) {
    slot->coverage = glyphBitmapNew(width / 2, rows / 2, "charMap2");
    // The slot keeps both bitmaps or neither, so a null `bitmap` alone marks it as empty.
    if (!slot->coverage) {
      std::free(slot->bitmap);
      slot->bitmap = nullptr;
    }
  }
  if (!slot->bitmap) {
    // The error is cleared because the caller then skips this glyph and reports success.
    trvClearError();
    return false;
  }
  slot->width = static_cast<int32_t>(width), slot->rows = static_cast<int32_t>(rows);
  slot->xOffset = xOffset, slot->yOffset = yOffset;
  if (slot->coverage) {
    slot->coverageWidth = slot->width / 2, slot->coverageRows = slot->rows / 2;
    slot->coverageXOffset = static_cast<int32_t>(std::lround(xOffset * 0.5));
    slot->coverageYOffset = static_cast<int32_t>(std::lround(yOffset * 0.5));
  }
  return true;
}

void placeInBand(PathRasterState* state) {
  RendStruct* context = state->context;
  float x = context->glyphOriginX;
  if (!context->type3Glyph && context->centreGlyph) {
    // The outline's box, not its origin, is centred on the origin.
    const Box box = boxOf(state);
    // Half the pixel width plus the left edge is taken off: a box from -1 to 6 is 8 wide, so
    // origin 100 gives x = 97 and the points span 96 to 103.
    x -= static_cast<float>(static_cast<int64_t>(double{box.maxX} - box.minX + 0.5) + 1) / 2 + box.minX;
  }
  movePoints(state, x, context->glyphOriginY);
}

}  // namespace

const FPPathCallbacks* renderGlyphPathCallbacks() { return &kGlyphCallbacks; }

int renderDrawGlyphPoints(PathRasterState* state, int fill, const FPColour* colour, int wide, GlyphPointsDraw draw) {
  RendStruct* context = state->context;
  GlyphSlot* slot = slotOf(context);
  if (!slot) {
    // Moving the points twice would add the origin twice, so a later draw of the same state reuses
    // them as they stand.
    if (!state->placed) placeInBand(state);
    state->placed = 1;
    return draw(state, fill, colour, wide);
  }
  // Sizing the slot again would free what an earlier draw put in it, hence the same flag here.
  if (!state->placed && !placeInSlot(state, slot)) return 0;
  state->placed = 1;
  if (!slot->bitmap) return 0;
  SlotRedirect redirect(context);
  if (int rc = redirect.enter(slot, false)) return rc;
  return draw(state, fill, colour, wide);
}
