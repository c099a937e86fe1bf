// Path construction: m l c v y h re append segments in page space.
#include "doc/content/path_build.h"

#include <algorithm>
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "doc/content/content_operators.h"
#include "core/geometry/transform.h"
#include "doc/content/content_page.h"

namespace {

PathOp* pathTail(FPPage* page) {
  if (!page->pathTail) page->pathTail = &page->pathHead;
  return page->pathTail;
}

// Maps `count` points given as x y pairs by the CTM, in place.
void mapPairs(const GState& gs, float* values, int count) {
  for (int i = 0; i < count; ++i) fpMatrixTransformXY(&values[2 * i], &values[2 * i + 1], &gs.ctm, values[2 * i], values[2 * i + 1]);
}

// Pops `pointCount` points, maps them by the CTM and appends a segment of
// `kind` holding them; the last becomes the current point.
int appendMapped(FPDoc* doc, const char* opName, int kind, int pointCount, bool opensSubpath) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  float values[6];
  int count = pointCount * 2;
  if (int rc = fpOpStackPopReals(doc, values, count)) return rc;
  mapPairs(page->gstate, values, pointCount);
  if (int rc = fpPathOp(kind, count, page, values)) return rc;
  fpPathSetCurrentPoint(&page->gstate, values[count - 2], values[count - 1]);
  if (opensSubpath) page->subpathOpen = 1;
  return 0;
}

// A subpath of a moveto alone is kept closed: stroked under round caps it
// is a dot, as other renderers draw it.
bool closesAMove(FPPage* page) {
  const PathOp* tail = pathTail(page);
  return tail != &page->pathHead && pathOpKind(tail) == kPathMoveTo;
}

}  // namespace

int fpPathOp(int kind, int count, FPPage* page, const float* values) {
  PathOp* tail = pathTail(page);
  if (kind == kPathMoveTo && tail != &page->pathHead && pathOpKind(tail) == kPathMoveTo &&
      pathOpCount(tail) == static_cast<uint32_t>(count)) {
    std::copy(values, values + count, tail->values);
    return 0;
  }
  auto* op = static_cast<PathOp*>(trvChainAllocr(page->chain, pathOpSize(count)));
  if (!op) return trvGetError();
  std::memset(op, 0, pathOpSize(count));
  op->header = pathOpHeader(static_cast<uint8_t>(kind), count);
  if (count > 0) std::copy(values, values + count, op->values);
  tail->next = op;
  page->pathTail = op;
  return 0;
}

void fpPageClearPath(FPPage* page) {
  page->pathHead.next = nullptr;
  page->pathTail = &page->pathHead;
  page->subpathOpen = 0;
}

void fpPathSetCurrentPoint(GState* gs, float x, float y) {
  gs->currentPoint.x = x;
  gs->currentPoint.y = y;
}

void fpPathTransformPoints(FPPoint* out, int n, const FPPoint* points, const FPMatrix* matrix) {
  for (int i = 0; i < n; ++i) fpMatrixTransformPoint(&out[i], matrix, &points[i]);
}

int fpfMoveTo(FPDoc* doc) { return appendMapped(doc, "m", kPathMoveTo, 1, false); }
int fpfLineTo(FPDoc* doc) { return appendMapped(doc, "l", kPathLineTo, 1, true); }
int fpfCurveTo(FPDoc* doc) { return appendMapped(doc, "c", kPathCurveTo, 3, true); }
int fpfCurveToV(FPDoc* doc) { return appendMapped(doc, "v", kPathCurveV, 2, true); }
int fpfCurveToY(FPDoc* doc) { return appendMapped(doc, "y", kPathCurveY, 2, true); }

int fpfClosePath(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "h");
  if (!page) return trvGetError();
  if (!page->subpathOpen && !closesAMove(page)) return 0;
  if (int rc = fpPathOp(kPathClose, 0, page, nullptr)) return rc;
  page->subpathOpen = 0;
  return 0;
}

int fpfRectangle(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "re");
  if (!page) return trvGetError();
  float r[4];
  if (int rc = fpOpStackPopReals(doc, r, 4)) return rc;
  float x0 = r[0], y0 = r[1], x1 = r[0] + r[2], y1 = r[1] + r[3];
  float corners[10] = {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
  mapPairs(page->gstate, corners, 5);
  for (int i = 0; i < 5; ++i) {
    if (int rc = fpPathOp(i == 0 ? kPathMoveTo : kPathLineTo, 2, page, &corners[2 * i])) return rc;
  }
  // `re` closes its subpath: a stroke joins at its first corner, and the
  // writer tells it from four lines left open.
  if (int rc = fpPathOp(kPathClose, 0, page, nullptr)) return rc;
  page->subpathOpen = 0;
  fpPathSetCurrentPoint(&page->gstate, corners[8], corners[9]);
  return 0;
}
