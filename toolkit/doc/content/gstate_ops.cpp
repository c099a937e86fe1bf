#include "doc/content/gstate_ops.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/colour/colour_space.h"
#include "doc/content/content_page.h"

namespace {

bool isZeroMatrix(const FPMatrix* m) {
  return m->a == 0 && m->b == 0 && m->c == 0 && m->d == 0 && m->e == 0 && m->f == 0;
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
  gs->extGTop = -1;
  gs->fill = *fpColourGetBlack();
  gs->stroke = *fpColourGetBlack();
  gs->lineWidth = 1;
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
  if (page->gstateDepth >= kGStateStackSize) return trvSetError(kErrStackOverflow, "GState stack");
  if (!page->gstateStack) {
    page->gstateStack = static_cast<GState*>(trvMalloc(kGStateStackSize * sizeof(GState), "GState stack"));
    if (!page->gstateStack) return kErrOutOfMemory;
  }
  page->gstateStack[page->gstateDepth++] = page->gstate;
  return 0;
}

int fpvGStatePop(FPDoc* doc) {
  FPPage* page = doc ? doc->currentPage : nullptr;
  if (!page || page->gstateDepth <= page->gstateFloor || page->gstateDepth <= 0 || !page->gstateStack) return 0;
  page->gstate = page->gstateStack[--page->gstateDepth];
  return 1;
}
