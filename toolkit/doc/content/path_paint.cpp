// Painting and clipping operators and the path node they make.
#include "doc/content/path_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "doc/content/content_operators.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "doc/content/content_page.h"
#include "doc/content/extgstate.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page_list.h"
#include "doc/content/path_build.h"
#include "doc/content/path_geometry.h"

namespace {

constexpr float kTolerance = 0.0001f;

bool near(float a, float b) { return std::fabs(a - b) < kTolerance; }
bool isUnit(float v) { return near(std::fabs(v), 1); }

// The width of a stroke in page units: exact, the state's width scaled as
// the CTM scales.
void setLineWidths(VisPath* path, float width, const FPMatrix& m) {
  float scale = fpPathLineScale(&m);
  if (scale != 1) path->lineWidth = path->setLineWidth = scale * width;
}

VisObj* allocPath(FPPage* page, int heap) {
  if (!heap) return fpVisAlloc(page->chain, kVisPath);
  auto* node = static_cast<VisObj*>(trvMalloc(sizeof(VisPath), "pagePathFlush"));
  if (!node) return nullptr;
  std::memset(node, 0, sizeof(VisPath));
  node->kind = kVisPath;
  node->extGDepth = -1;
  return node;
}

// Point clips: a clipping path whose box is one point with x equal to y
// (the origin, typically) clips nothing by itself; the next path ended by
// `n` becomes the clip instead, unless it is such a point too (so that a
// clip written back as W n reads as the clip it was).
int applyClipRule(GState* gs, VisObj* node, int code) {
  if (code == kPaintNone && gs->clipPending) {
    gs->clipPending = 0;
    code = kPaintClip;
  }
  if (code != kPaintClip && code != kPaintEOClip) return code;
  const FPRect& box = node->bbox;
  if (near(box.top, box.bottom) && near(box.left, box.right) && near(box.top, box.right)) {
    gs->clipPending = 1;
    return kPaintNone;
  }
  return code;
}

// A copy of the current path's segments in the page's chain.
PathOp* copySegments(FPPage* page) {
  PathOp* first = nullptr;
  PathOp** link = &first;
  for (const PathOp* op = page->pathHead.next; op; op = op->next) {
    auto* copy = static_cast<PathOp*>(trvChainAllocCopy(page->chain, op, pathOpSize(pathOpCount(op))));
    if (!copy) return nullptr;
    copy->next = nullptr;
    *link = copy;
    link = &copy->next;
  }
  return first;
}

void restorePath(FPPage* page, PathOp* first) {
  page->pathHead.next = first;
  PathOp* tail = &page->pathHead;
  while (tail->next) tail = tail->next;
  page->pathTail = tail;
}

// A painting operator: after W or W* the path is painted and then becomes
// the clip, as two nodes (painting first, so the new clip does not clip it).
int paint(FPDoc* doc, const char* opName, int code, bool closeFirst) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  if (closeFirst) {
    if (int rc = fpfClosePath(doc)) return rc;
  }
  int clipCode = page->clipNext;
  page->clipNext = 0;
  if (!clipCode) return pagePathFlush(page, 0, code, nullptr);
  if (code == kPaintNone) return pagePathFlush(page, 0, clipCode, nullptr);
  if (!page->pathHead.next) return 0;
  PathOp* clipSegments = copySegments(page);
  if (!clipSegments) return trvGetError();
  if (int rc = pagePathFlush(page, 0, code, nullptr)) return rc;
  restorePath(page, clipSegments);
  return pagePathFlush(page, 0, clipCode, nullptr);
}

int markClip(FPDoc* doc, const char* opName, int code) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  page->clipNext = static_cast<uint8_t>(code);
  return 0;
}

}  // namespace

float fpPathLineScale(const FPMatrix* matrix) {
  const FPMatrix& m = *matrix;
  // Zero means zero: a CTM that scales by 0.00008 (EMU units) is no
  // degenerate one.
  bool diagonal = m.b == 0 && m.c == 0;
  if (diagonal || (m.a == 0 && m.d == 0)) {
    float p = diagonal ? m.a : m.b, q = diagonal ? m.d : m.c;
    if ((isUnit(p) && isUnit(q)) || (p == 0 && q == 0)) return 1;
    return std::max(std::fabs(p), std::fabs(q));
  }
  float x0, y0, x1, y1;
  fpMatrixTransformXY(&x0, &y0, &m, 0, 0);
  fpMatrixTransformXY(&x1, &y1, &m, 1, 1);
  float scale = std::hypot(x1 - x0, y1 - y0) / std::sqrt(2.0f);
  return near(scale, 1) ? 1 : scale;
}

int pagePathFlush(FPPage* page, int heap, int code, VisObj** out) {
  if (out) *out = nullptr;
  if (!page->pathHead.next) return 0;
  VisObj* node = allocPath(page, heap);
  if (!node) return trvGetError();
  VisPath* path = fpVisPath(node);
  GState* gs = &page->gstate;
  path->segments = page->pathHead.next;
  path->setLineWidth = path->lineWidth = gs->lineWidth;
  node->extGState = gs->extGState;
  if (!heap) {
    if (int rc = fpVisSetExtGState(page, node)) return rc;
    int locked = 0;
    node->tag = *fpTagStackCurrent(page->doc, &locked);
    node->locked = static_cast<uint8_t>(locked);
  }
  fpPathGetBBox(&node->bbox, node);
  fpQuadFromRect(&node->quad, &node->bbox);
  node->clipParent = gs->clipPath;
  path->ctm = gs->ctm;
  code = applyClipRule(gs, node, code);
  path->paintCode = static_cast<int16_t>(code);
  // A heap node stays outside the list, so it never clips what follows.
  if (fpPaintCodeClips(code) && !heap) gs->clipPath = node;
  fpvGStateNodeColours(gs, &path->fill, &path->stroke);
  path->flatness = gs->flatness;
  path->lineJoin = gs->lineJoin;
  path->lineCap = gs->lineCap;
  path->miterLimit = gs->miterLimit;
  setLineWidths(path, gs->lineWidth, gs->ctm);
  if (gs->dashArray) {
    path->dashArray = gs->dashArray;
    path->dashPhase = gs->dashPhase;
  }
  fpPageClearPath(page);
  if (!heap) fpPageAppendVisObject(page, node);
  if (out) *out = node;
  return 0;
}

VisObj* fpPathAddPolygon(FPDoc* doc, int heap, const FPPoint* points, int count, int code) {
  FPPage* page = fpContentPage(doc, "fpPathAddPolygon");
  if (!page) return nullptr;
  if (!points || count < 1) {
    trvSetError(kErrInvalidArgument, "No points for polygon");
    return nullptr;
  }
  fpPageClearPath(page);
  for (int i = 0; i < count; ++i) {
    float xy[2] = {points[i].x, points[i].y};
    if (fpPathOp(i == 0 ? kPathMoveTo : kPathLineTo, 2, page, xy) != 0) return nullptr;
  }
  if (count > 1 && fpPathOp(kPathClose, 0, page, nullptr) != 0) return nullptr;
  page->subpathOpen = 0;
  VisObj* node = nullptr;
  if (pagePathFlush(page, heap, code, &node) != 0) return nullptr;
  return node;
}

namespace {

// The four arcs of an ellipse about (cx, cy), each as its two control
// points and its end point.
void ellipseArcs(const FPRect& r, float arcs[4][6]) {
  constexpr float kRule = 1.8f;
  const float cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const float toRight = (r.right - cx) / kRule, toLeft = (r.left - cx) / kRule;
  const float up = (r.top - cy) / kRule, down = (r.bottom - cy) / kRule;
  const float values[4][6] = {
      {cx + toRight, r.top, r.right, cy + up, r.right, cy},
      {r.right, cy + down, cx + toRight, r.bottom, cx, r.bottom},
      {cx + toLeft, r.bottom, r.left, cy + down, r.left, cy},
      {r.left, cy + up, cx + toLeft, r.top, cx, r.top},
  };
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 6; ++j) arcs[i][j] = values[i][j];
}

}  // namespace

VisObj* fpPathAddEllipse(FPDoc* doc, int heap, const FPRect* rect, int code) {
  FPPage* page = fpContentPage(doc, "fpPathAddEllipse");
  if (!page) return nullptr;
  if (!rect) {
    trvSetError(kErrInvalidArgument, "No rectangle for ellipse");
    return nullptr;
  }
  FPRect r = *rect;
  fpRectNormalise(&r);
  float arcs[4][6];
  ellipseArcs(r, arcs);
  fpPageClearPath(page);
  float start[2] = {(r.left + r.right) / 2, r.top};
  if (fpPathOp(kPathMoveTo, 2, page, start) != 0) return nullptr;
  for (auto& arc : arcs)
    if (fpPathOp(kPathCurveTo, 6, page, arc) != 0) return nullptr;
  if (fpPathOp(kPathClose, 0, page, nullptr) != 0) return nullptr;
  page->subpathOpen = 0;
  VisObj* node = nullptr;
  if (pagePathFlush(page, heap, code, &node) != 0) return nullptr;
  return node;
}

int fpfEndPath(FPDoc* doc) { return paint(doc, "n", kPaintNone, false); }
int fpfStroke(FPDoc* doc) { return paint(doc, "S", kPaintStroke, false); }
int fpfCloseStroke(FPDoc* doc) { return paint(doc, "s", kPaintStroke, true); }
int fpfFill(FPDoc* doc) { return paint(doc, "f", kPaintFill, false); }
int fpfFillOld(FPDoc* doc) { return paint(doc, "F", kPaintFill, false); }
int fpfEOFill(FPDoc* doc) { return paint(doc, "f*", kPaintEOFill, false); }
int fpfFillStroke(FPDoc* doc) { return paint(doc, "B", kPaintFillStroke, false); }
int fpfEOFillStroke(FPDoc* doc) { return paint(doc, "B*", kPaintEOFillStroke, false); }
int fpfCloseFillStroke(FPDoc* doc) { return paint(doc, "b", kPaintFillStroke, true); }
int fpfCloseEOFillStroke(FPDoc* doc) { return paint(doc, "b*", kPaintEOFillStroke, true); }
int fpfClip(FPDoc* doc) { return markClip(doc, "W", kPaintClip); }
int fpfEOClip(FPDoc* doc) { return markClip(doc, "W*", kPaintEOClip); }
