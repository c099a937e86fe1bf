/*
 * Builds and edits graphics-state records, and keeps the parsed page's saved states in a heap
 * array that grows on demand. The accessors for stand-alone states work on a record the caller
 * passes in. Saving and restoring act on the document's current page, copying its whole state to
 * or from the array, so pointers inside a state are shared with its saved copies. A state from the
 * create call holds no usable values until the init call has filled it.
 */
#include "doc/content/gstate_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/colour/colour_space.h"
#include "doc/content/content_page.h"

namespace {

bool isZeroMatrix(const FPMatrix* m) {
  return m->a == 0 && m->b == 0 && m->c == 0 && m->d == 0 && m->e == 0 && m->f == 0;
}

// A page's first save makes room for a few states, and each save past the
// room doubles it: most content nests a few levels deep, and the whole
// stack (hundreds of kilobytes) was a fresh allocation, cleared by the
// system page by page, for every page parsed.
constexpr int32_t kGStateStackStart = 8;
static_assert(std::is_trivially_copyable_v<GState>, "saved states are copied as bytes");

// Capacities run 8, 16, 32, 64, 128, so the last doubling lands exactly on kGStateStackSize. When
// memory runs out, the old array and its capacity stay in place and the saved states remain valid.
int growGStateStack(FPPage* page) {
  const int32_t capacity =
      page->gstateCapacity ? std::min(page->gstateCapacity * 2, kGStateStackSize) : kGStateStackStart;
  const auto bytes = [](int32_t states) { return static_cast<std::size_t>(states) * sizeof(GState); };
  auto* grown = static_cast<GState*>(trvMalloc(bytes(capacity), "GState stack"));
  if (!grown) return kErrOutOfMemory;
  if (page->gstateDepth > 0) std::memcpy(grown, page->gstateStack, bytes(page->gstateDepth));
  std::free(page->gstateStack);
  page->gstateStack = grown;
  page->gstateCapacity = capacity;
  return 0;
}

}  // namespace

GState* fpvGStateCreate() { return static_cast<GState*>(trvMalloc(sizeof(GState), "fpvGStateCreate")); }

void fpvGStateFree(GState* gs) { std::free(gs); }

FPMatrix fpPageInitialCtm(const FPPage* page) {
  return isZeroMatrix(&page->baseMatrix) ? FPMatrix{1, 0, 0, 1, 0, 0} : page->baseMatrix;
}

void fpvGStateInit(GState* gs, const FPMatrix* matrix) {
  if (!gs) return;
  std::memset(gs, 0, sizeof(GState));
  if (matrix && !isZeroMatrix(matrix)) {
    gs->ctm = *matrix;
  } else {
    fpMatrixIdentity(&gs->ctm);
  }
  // After the memset a 0 here would mean that one entry is in force, so the empty mark has to be
  // written explicitly.
  gs->extGTop = -1;
  gs->fill = *fpColourGetBlack();
  gs->stroke = *fpColourGetBlack();
  gs->lineWidth = 1;
  gs->miterLimit = kDefaultMiterLimit;
  gs->horizScale = 100;
  fpMatrixIdentity(&gs->textMatrix);
  fpMatrixIdentity(&gs->lineMatrix);
}

void fpvGStateReset(GState* gs) { fpvGStateInit(gs, nullptr); }

GState* fpvGStateSetFillColour(GState* gs, const FPColour* colour) {
  if (gs && colour) gs->fill = *colour;
  return gs;
}

GState* fpvGStateSetStrokeColour(GState* gs, const FPColour* colour) {
  if (gs && colour) gs->stroke = *colour;
  return gs;
}

void fpvGStateGetFillColour(const GState* gs, FPColour* out) {
  if (gs && out) *out = gs->fill;
}

void fpvGStateGetStrokeColour(const GState* gs, FPColour* out) {
  if (gs && out) *out = gs->stroke;
}

GState* fpvGStateSetLineWidth(GState* gs, float width) {
  if (gs) gs->lineWidth = width;
  return gs;
}

float fpvGStateGetLineWidth(const GState* gs) { return gs ? gs->lineWidth : 0; }

void fpvGStateNodeColours(const GState* gs, FPColour* fill, FPColour* stroke) {
  *fill = gs->fill;
  *stroke = gs->stroke;
  // Only the kind and count are borrowed; the component values stay the node's own. When both
  // colours are unset, the second test copies the fill's unset kind back, so both stay unset.
  if (gs->fill.space == kSpaceUnset) {
    fill->space = gs->stroke.space;
    fill->count = gs->stroke.count;
  }
  if (gs->stroke.space == kSpaceUnset) {
    stroke->space = fill->space;
    stroke->count = fill->count;
  }
}

GState* fpvGStateDefaultStroke(GState* gs) {
  if (gs && gs->stroke.space == kSpaceUnset) gs->stroke = *fpColourGetBlack();
  return gs;
}

int fpvGStatePush(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "q");
  if (!page) return trvGetError();
  // Must come before the growth: at 128 saved states the array could not get larger, and the store
  // below would run past its end.
  if (page->gstateDepth >= kGStateStackSize) return trvSetError(kErrStackOverflow, "GState stack");
  if (page->gstateDepth >= page->gstateCapacity)
    if (int rc = growGStateStack(page)) return rc;
  page->gstateStack[page->gstateDepth++] = page->gstate;
  return 0;
}

int fpvGStatePop(FPDoc* doc) {
  FPPage* page = doc ? doc->currentPage : nullptr;
  // States at or below the floor stay out of reach: with a floor of 2 and a depth of 2 nothing is
  // restored.
  if (!page || page->gstateDepth <= page->gstateFloor || page->gstateDepth <= 0 || !page->gstateStack) return 0;
  page->gstate = page->gstateStack[--page->gstateDepth];
  return 1;
}
