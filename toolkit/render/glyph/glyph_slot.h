#pragma once
// Drawing into a glyph slot: the render context redirected from the band to
// one slot's bitmap, so that every drawing routine (polygon fills, strokes,
// glyph procedures) lands in the slot through its usual entries, and the
// 2 x 2 reduction that turns a double-size bitmap into coverage.
#include "render/context/rend_struct.h"
#include "render/glyph/glyph_cache.h"

// Everything a redirect changes in the render context (the device, the
// area and band geometry, the clip state and its stack, the current
// operations, the slot or cell drawn into and the progress step), kept to
// be put back.
struct Type3SavedState {
  int32_t devTop, devBottom, devLeft, devRight;
  int32_t outHeight, outWidth;
  int32_t firstRow, endRow, bandRows;
  ColourDevice device;
  RenderClipMaps clipMaps;
  int32_t clipStride;
  uint8_t clipMap1InSync, drawingIntoClipMap, clipMapShared, clipMapActive;
  RenderSavedState states[kRenderStateDepth];
  int32_t depth, overflowSaves;
  FPRect bandRect, clipRect;
  int32_t clipTop, clipBottom, clipLeft, clipRight;
  VisObj* currentNode;
  DevicePixelOp curPixel;
  DeviceSpanOp curSpan;
  DeviceRectOp curRect;
  GlyphSlot* slotTarget;
  RenderCell cell;
  uint8_t cellTarget;
  float stepSize;      // progress steps stop while a redirected list is walked
  TRVBuffer* points;   // a cell's paths collect their points apart from the path being filled
  uint8_t smoothingOn;
  uint8_t redirected;  // the context is redirected and must be restored
};

// Redirects the context into `slot`'s bitmap (width x rows, rows from the
// bottom up): device point (x, y) becomes slot pixel (x - x offset,
// y - y offset), the clip is
// the slot, the state stack is empty and the device's writers put ink (0)
// into the slot. With `clipMaps` the slot gets clip maps of its own ("type3
// clipMap1", "type3 clipMap2") so that clips inside glyph procedures work.
// 0, or error 4 with the context unchanged.
int renderRedirectToSlot(RendStruct* context, GlyphSlot* slot, bool clipMaps, Type3SavedState* saved);

// Redirects the context into the pattern cell `cell` (width x rows pixels
// of the device's format, rows from the top down, with its mask): device
// point (x, y) becomes cell column x and row (rows - 1 - y); the clip is
// the cell, with clip maps of its own ("type3 clipMap1", "type3
// clipMap2") and a point buffer of its own (the path whose fill selected
// the pattern keeps its points), the state stack is empty, the device's
// cell writers draw and progress steps stop. 0, or error 4 or 19 with the context unchanged.
int renderRedirectToCell(RendStruct* context, const RenderCell* cell, Type3SavedState* saved);

// Puts back everything a redirect changed and frees the slot's
// clip maps; nothing when `saved` holds no redirect.
void type3RestoreContext(RendStruct* context, Type3SavedState* saved);

// Restores the context when it goes out of scope, whatever the exit (a
// glyph slot's or a pattern cell's redirect).
class SlotRedirect {
 public:
  explicit SlotRedirect(RendStruct* context) : context_(context) { saved_.redirected = 0; }
  ~SlotRedirect() { type3RestoreContext(context_, &saved_); }
  SlotRedirect(const SlotRedirect&) = delete;
  SlotRedirect& operator=(const SlotRedirect&) = delete;
  int enter(GlyphSlot* slot, bool clipMaps) { return renderRedirectToSlot(context_, slot, clipMaps, &saved_); }
  int enterCell(const RenderCell* cell) { return renderRedirectToCell(context_, cell, &saved_); }
  Type3SavedState* saved() { return &saved_; }

 private:
  RendStruct* context_;
  Type3SavedState saved_;
};

// Reduces the slot's full bitmap 2 x 2 into its coverage bitmap (allocated
// here unless placement made it): each coverage pixel is the mean of four,
// rounded; offsets halved and rounded half away from zero. Nothing for a
// bitmap under 2 pixels either way. The full bitmap stays. 0, or error 4
// "charMap2".
int glyphReduce2x2(GlyphSlot* slot);

// A new bitmap of `width` x `rows` bytes of 0xFF (tag `tag`); null for a
// size of 0 or beyond kGlyphMaxPixels, or with error 4.
uint8_t* glyphBitmapNew(int64_t width, int64_t rows, const char* tag);

// The largest glyph bitmap made, in pixels: larger glyphs are drawn straight
// into the band.
constexpr int64_t kGlyphMaxPixels = int64_t{1} << 22;
