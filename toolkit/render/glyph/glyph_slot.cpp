// Redirecting the render context into a glyph slot, the slot's writers and
// the 2 x 2 reduction.
#include "render/glyph/glyph_slot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "render/device/colour_device.h"
#include "render/ops/render_clip.h"

namespace {

// Writers of the slot drawn into. The entries hand them a column and a band
// row; band row r is slot row (rows - 1 - r), slot rows counting upwards.
// Positions outside the slot are ignored; every write is ink (0).
uint8_t* slotRow(RendStruct* context, int y) {
  // With 5 slot rows, band row 0 is slot row 4, the last in memory, and band row 4 is slot row 0.
  // The null result is how the writers learn that a row is outside the slot.
  GlyphSlot* slot = context->slotTarget;
  if (!slot || !slot->bitmap || y < 0 || y >= slot->rows) return nullptr;
  return slot->bitmap + int64_t{slot->rows - 1 - y} * slot->width;
}

void slotSpan(RendStruct* context, int x, int y, int count, const FPColour*) {
  uint8_t* row = slotRow(context, y);
  if (!row) return;
  // Cuts the span to the slot: x -2 and count 5 in a slot 10 wide write columns 0 to 2. The end is
  // summed in 64 bits so that a large count cannot overflow.
  int first = std::max(x, 0), end = std::min<int64_t>(int64_t{x} + count, context->slotTarget->width);
  if (end > first) std::memset(row + first, 0, static_cast<std::size_t>(end - first));
}

void slotPixel(RendStruct* context, int x, int y, const FPColour* colour) { slotSpan(context, x, y, 1, colour); }

// Glyph blits inside a glyph procedure: half coverage or more is ink.
void slotCoveragePixel(RendStruct* context, int x, int y, const FPColour* colour) {
  // Coverage runs the same way as the bitmaps, with smaller values darker: 127 becomes ink and 128
  // leaves the slot alone.
  if (colour->coverage < 128) slotSpan(context, x, y, 1, colour);
}

void slotRect(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
  // x1 and y1 are exclusive. Rows below 0 are skipped at the start, and slotRow turns away those
  // past the slot's end.
  for (int y = std::max(y0, 0); y < y1; ++y) slotSpan(context, x0, y, x1 - x0, colour);
}

// Image rows: the row's bytes, one a pixel, built by slotColourBytes.
void slotRowCopy(RendStruct* context, const uint8_t* bytes, int count, int x, int y) {
  uint8_t* row = slotRow(context, y);
  // A row starting left of the slot is dropped whole, not cut.
  if (!row || x < 0) return;
  // Can turn negative when x is beyond the right edge; the loop then does not run.
  count = std::min(count, context->slotTarget->width - x);
  for (int n = 0; n < count; ++n)
    if (bytes[n] == 0) row[x + n] = 0;
}

// A dark sample is ink (0); a light one leaves the slot as it is (1).
uint8_t* slotColourBytes(uint8_t* out, const FPColour* colour) {
  *out = colour->comps[0] < 127.5f ? 0 : 1;
  // One byte was written, so the next pixel's byte follows directly. slotRowCopy depends on this
  // spacing and on 0 meaning ink.
  return out + 1;
}

// The slot writers work out their address from x and y on each call, so starting a row needs no
// preparation.
void noRowStart(int, int) {}

// Pattern and plain entries share the same writers because a slot holds only ink or background,
// not colour. The caller must have saved the context's device beforehand.
void installSlotDevice(ColourDevice* device) {
  device->pixel = device->targetPixel = device->patternPixel = slotPixel;
  device->coveragePixel = slotCoveragePixel;
  device->span = device->patternSpan = slotSpan;
  device->rect = device->rectBySpans = slotRect;
  device->rowStart = noRowStart;
  device->rowCopy = slotRowCopy;
  device->colourBytes = slotColourBytes;
}

// Copies the fields that a redirect or the drawing inside it may change. A field added here must
// be added to restore as well, or it would keep its redirected value. Pointers are copied as they
// are, so the saved record owns nothing.
void save(const RendStruct* c, Type3SavedState* s) {
  s->devTop = c->devTop, s->devBottom = c->devBottom, s->devLeft = c->devLeft, s->devRight = c->devRight;
  s->outHeight = c->outHeight, s->outWidth = c->outWidth;
  s->firstRow = c->firstRow, s->endRow = c->endRow, s->bandRows = c->bandRows;
  s->device = c->device;
  s->clipMaps = c->clipMaps, s->clipStride = c->clipStride;
  s->clipMap1InSync = c->clipMap1InSync, s->drawingIntoClipMap = c->drawingIntoClipMap;
  s->clipMapShared = c->clipMapShared, s->clipMapActive = c->clipMapActive;
  // The whole stack is copied, since drawing in the slot starts again at depth 0 and overwrites
  // the outer entries.
  std::copy(c->states, c->states + kRenderStateDepth, s->states);
  s->depth = c->depth, s->overflowSaves = c->overflowSaves;
  s->bandRect = c->bandRect, s->clipRect = c->clipRect;
  s->clipTop = c->clipTop, s->clipBottom = c->clipBottom, s->clipLeft = c->clipLeft, s->clipRight = c->clipRight;
  s->currentNode = c->currentNode;
  s->curPixel = c->curPixel, s->curSpan = c->curSpan, s->curRect = c->curRect;
  s->slotTarget = c->slotTarget;
  s->cell = c->cell, s->cellTarget = c->cellTarget, s->stepSize = c->stepSize, s->points = c->points;
  s->smoothingOn = c->smoothingOn;
}

// Overwrites the context's pointers without freeing what they point to, so maps and buffers made
// for the redirect must be released beforehand.
void restore(RendStruct* c, const Type3SavedState* s) {
  c->devTop = s->devTop, c->devBottom = s->devBottom, c->devLeft = s->devLeft, c->devRight = s->devRight;
  c->outHeight = s->outHeight, c->outWidth = s->outWidth;
  c->firstRow = s->firstRow, c->endRow = s->endRow, c->bandRows = s->bandRows;
  c->device = s->device;
  c->clipMaps = s->clipMaps, c->clipStride = s->clipStride;
  c->clipMap1InSync = s->clipMap1InSync, c->drawingIntoClipMap = s->drawingIntoClipMap;
  c->clipMapShared = s->clipMapShared, c->clipMapActive = s->clipMapActive;
  std::copy(s->states, s->states + kRenderStateDepth, c->states);
  c->depth = s->depth, c->overflowSaves = s->overflowSaves;
  c->bandRect = s->bandRect, c->clipRect = s->clipRect;
  c->clipTop = s->clipTop, c->clipBottom = s->clipBottom, c->clipLeft = s->clipLeft, c->clipRight = s->clipRight;
  c->currentNode = s->currentNode;
  c->curPixel = s->curPixel, c->curSpan = s->curSpan, c->curRect = s->curRect;
  c->slotTarget = s->slotTarget;
  c->cell = s->cell, c->cellTarget = s->cellTarget, c->stepSize = s->stepSize, c->points = s->points;
  c->smoothingOn = s->smoothingOn;
}

// Clip maps of `size` bytes, all visible, with no spare: the redirect's own.
int allocClipMaps(RendStruct* context, std::size_t size) {
  RenderClipMaps maps = {};
  maps.map1 = static_cast<uint8_t*>(trvMalloc(size, "type3 clipMap1"));
  // The second map is tried only after the first succeeded, so one test of map2 covers both
  // failures; free accepts the null map1.
  maps.map2 = maps.map1 ? static_cast<uint8_t*>(trvMalloc(size, "type3 clipMap2")) : nullptr;
  if (!maps.map2) {
    std::free(maps.map1);
    return trvGetError();
  }
  // In map1 a byte of 1 means visible. The context receives the maps only once both are filled.
  std::memset(maps.map1, 1, size);
  std::memset(maps.map2, 0, size);
  maps.size = size;
  context->clipMaps = maps;
  context->clipMap1InSync = 1;
  return 0;
}

// Clip maps that a save made inside the slot and no restore freed, and the
// slot's own maps and spare.
void freeSlotClipMaps(RendStruct* context, const Type3SavedState* saved) {
  // Room for the map in force and one for each level of the state stack.
  uint8_t* maps[kRenderStateDepth + 1];
  int count = 0;
  auto keep = [&](uint8_t* map) {
    // A state may share its map with the current one or with another level, so each address is
    // kept once and freed once. The outer map belongs to the saved context and is left out.
    if (map && map != saved->clipMaps.map1 && std::find(maps, maps + count, map) == maps + count) maps[count++] = map;
  };
  keep(context->clipMaps.map1);
  // Levels at or beyond the current depth may hold stale pointers, so only those below it are
  // looked at.
  for (int i = 0; i < context->depth && i < kRenderStateDepth; ++i) keep(context->states[i].clipMap);
  for (int i = 0; i < count; ++i) std::free(maps[i]);
  // The second map and the spare are freed only if they differ from the outer context's, which are
  // about to come back into force.
  if (context->clipMaps.map2 != saved->clipMaps.map2) std::free(context->clipMaps.map2);
  if (context->clipMaps.spare != saved->clipMaps.spare) std::free(context->clipMaps.spare);
}

// The redirect's geometry: device rows from `bottom` + 1 up to `bottom` +
// `rows` and columns from `left`, all visible, the state stack empty.
int redirect(RendStruct* context, int32_t left, int32_t bottom, int width, int rows, bool clipMaps,
             Type3SavedState* saved) {
  // The save must come before the maps are replaced, as it holds the only remaining reference to
  // the outer ones.
  save(context, saved);
  if (clipMaps) {
    if (int rc = allocClipMaps(context, static_cast<std::size_t>(width) * static_cast<std::size_t>(rows))) {
      restore(context, saved);  // the maps were freed; the context's own come back
      return rc;
    }
  } else {
    // Empty maps keep the outer ones from being used while the slot's different geometry is in
    // force.
    context->clipMaps = RenderClipMaps{};
  }
  // Set only once nothing more can fail, so type3RestoreContext does nothing after a failed
  // redirect.
  saved->redirected = 1;
  // The bottom is exclusive and the top inclusive: bottom -3 with 10 rows covers device rows -2 to
  // 7.
  context->devLeft = left, context->devRight = left + width;
  context->devBottom = bottom, context->devTop = bottom + rows;
  context->outWidth = width, context->outHeight = rows;
  // The whole target is a single band, so no row is left for a later pass.
  context->firstRow = 0, context->endRow = context->bandRows = rows;
  context->clipStride = width;
  context->clipMapShared = context->clipMapActive = context->drawingIntoClipMap = 0;
  context->depth = context->overflowSaves = 0;
  context->bandRect = {static_cast<float>(context->devTop), static_cast<float>(left), static_cast<float>(bottom),
                       static_cast<float>(context->devRight)};
  context->clipRect = context->bandRect;
  context->clipTop = context->devTop, context->clipBottom = bottom;
  context->clipLeft = left, context->clipRight = context->devRight;
  return 0;
}

}  // namespace

uint8_t* glyphBitmapNew(int64_t width, int64_t rows, const char* tag) {
  // Dividing the limit by the width tests the area without the product overflowing, and the width
  // is known to be above 0 by then. A refused size returns null without setting an error here.
  if (width <= 0 || rows <= 0 || width > kGlyphMaxPixels || rows > kGlyphMaxPixels / width) return nullptr;
  const auto size = static_cast<std::size_t>(width * rows);
  auto* bitmap = static_cast<uint8_t*>(trvMalloc(size, tag));
  // Starts as background throughout, so drawing only has to write ink.
  if (bitmap) std::memset(bitmap, 0xFF, size);
  return bitmap;
}

int renderRedirectToSlot(RendStruct* context, GlyphSlot* slot, bool clipMaps, Type3SavedState* saved) {
  // Device row y lands on band row (top - y), slot row (y - y offset): the
  // device bottom lies one row below the slot's.
  if (int rc = redirect(context, slot->xOffset, slot->yOffset - 1, slot->width, slot->rows, clipMaps, saved)) return rc;
  // Follows the redirect, whose save has already kept the outer device. With y offset -2 and 10
  // rows the top is 7, so device row 7 becomes band row 0 and slot row 9.
  installSlotDevice(&context->device);
  context->slotTarget = slot;
  renderUseDeviceWriters(context);
  return 0;
}

int renderRedirectToCell(RendStruct* context, const RenderCell* cell, Type3SavedState* saved) {
  // The cell device is set up on a copy, so a failure leaves the context's own device as it was.
  ColourDevice device = context->device;
  if (int rc = renderSelectCellDevice(&device, device.code, device.bitsPerPixel)) return rc;
  // Made before the redirect so that its failure needs no undoing; the redirect's failure in turn
  // frees it.
  TRVBuffer* points = trvBufferCreate();
  if (!points) return trvGetError();
  if (int rc = redirect(context, 0, 0, cell->width, cell->rows, true, saved)) {
    trvBufferFree(points);
    return rc;
  }
  // Assigned after the redirect has saved the outer buffer, which type3RestoreContext compares
  // against to know that this one must be freed.
  context->points = points;
  context->device = device;
  context->cell = *cell;
  context->cellTarget = 1;
  // A cell may be drawn from within a glyph procedure, so an outer slot must not remain the
  // target.
  context->slotTarget = nullptr;
  context->stepSize = 0;
  renderUseDeviceWriters(context);
  return 0;
}

void type3RestoreContext(RendStruct* context, Type3SavedState* saved) {
  if (!saved->redirected) return;
  // Needs both the redirected and the saved pointers, so it must run before restore overwrites the
  // former.
  freeSlotClipMaps(context, saved);
  // A slot redirect keeps the outer buffer, and the comparison prevents that one from being freed.
  if (context->points != saved->points) trvBufferFree(context->points);
  restore(context, saved);
  // Makes a second call with the same record harmless.
  saved->redirected = 0;
}

int glyphReduce2x2(GlyphSlot* slot) {
  // An odd last column or row is left out: 7 by 5 pixels reduce to 3 by 2.
  const int width = slot->width / 2, rows = slot->rows / 2;
  if (!slot->bitmap || width < 1 || rows < 1) return 0;
  // A coverage bitmap of the right size is filled again in place and keeps its offsets.
  if (!slot->coverage || slot->coverageWidth != width || slot->coverageRows != rows) {
    std::free(slot->coverage);
    // Overwrites the freed pointer even on failure, so the slot is left with null and not a
    // dangling address.
    slot->coverage = glyphBitmapNew(width, rows, "charMap2");
    if (!slot->coverage) return trvGetError();
    slot->coverageWidth = width;
    slot->coverageRows = rows;
    // Halves round away from zero: an offset of 3 becomes 2 and -3 becomes -2.
    slot->coverageXOffset = static_cast<int32_t>(std::lround(slot->xOffset * 0.5));
    slot->coverageYOffset = static_cast<int32_t>(std::lround(slot->yOffset * 0.5));
  }
  for (int row = 0; row < rows; ++row) {
    const uint8_t* a = slot->bitmap + int64_t{2 * row} * slot->width;
    const uint8_t* b = a + slot->width;
    uint8_t* out = slot->coverage + int64_t{row} * width;
    // Averages four pixels, rounded to nearest: one ink pixel among three of background gives 765
    // / 4 = 191.25, stored as 191, and two of each give 127.5, stored as 128.
    for (int column = 0; column < width; ++column)
      out[column] = static_cast<uint8_t>((a[2 * column] + a[2 * column + 1] + b[2 * column] + b[2 * column + 1]) * 0.25 + 0.5);
  }
  return 0;
}
