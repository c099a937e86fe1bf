/*
 * Turns a shaded path into a run in the page's node list: a save, the path itself as the clip,
 * generated path nodes of one colour each, and a restore. shadingNodesBegin has to return true
 * first; it either builds the save and restore or finds an earlier run to refill. Each later call
 * takes one node through nextNode, then gives it segments, paint settings and a box. ShadingNodes
 * carries the node count and the refill position from call to call. Nodes and segments are
 * allocated from the page's chain and none is freed here.
 */
#include "render/pattern/shading_nodes.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/transform.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_record.h"

namespace {

constexpr float kGeneratedFlatness = 0.2f;
constexpr uint8_t kGeneratedJoin = 2;

int clipVariant(int code) {
  switch (code) {
    case kPaintFillStroke: return kPaintGradientFillStroke;
    case kPaintEOFillStroke: return kPaintGradientEOFillStroke;
    case kPaintEOFill: return kPaintGradientEOFill;
    default: return kPaintGradientFill;  // 5 and 17
  }
}

// A range test, so it holds only while the gradient codes are numbered together with no other code
// between them.
bool isGradientClip(int code) { return code >= kPaintGradientFillStroke && code <= kPaintGradientEOFill; }

// The last node of an earlier expansion of `shaded` (the one next to its
// restore), or null when it was never expanded.
VisObj* earlierExpansionEnd(VisObj* shaded) {
  // Only path nodes may stand between the shaded path and the flagged one, and a restore must
  // follow the flag; anything else counts as never expanded. The bound stops the walk from running
  // on through ordinary paths.
  VisObj* node = shaded->next;
  for (int n = 0; node && n < kShadingRunMaxNodes; ++n, node = node->next) {
    if (node->kind != kVisPath) return nullptr;
    if (node->gradientEnd == 1) return node->next && node->next->kind == kVisGRestore ? node : nullptr;
  }
  return nullptr;
}

int insertFrame(RendStruct* context, VisObj* shaded) {
  FPPage* page = context->page;
  VisObj* save = fpVisAlloc(page->chain, kVisGSave);
  VisObj* restore = save ? fpVisAlloc(page->chain, kVisGRestore) : nullptr;
  // A failed save leaves restore null too, so one test covers both. Nothing is linked before this
  // point, so on failure the list is unchanged.
  if (!restore) return trvSetError(kErrOutOfMemory, "unable to allocate space for type2 pattern grestore\n");
  save->formParent = restore->formParent = shaded->formParent;
  save->clipParent = restore->clipParent = shaded->clipParent;
  fpPageInsertVisAfter(page, shaded->prev, save);
  fpPageInsertVisAfter(page, shaded, restore);
  // A walk that starts at the shaded path starts at its save now.
  if (context->walker && context->walker->list == shaded) context->walker->list = save;
  return 0;
}

// The node to fill next: the next one back when refilling, else a new one
// inserted after the shaded path. Null with error 4.
VisObj* nextNode(ShadingNodes* nodes, const char* what) {
  if (nodes->made >= kShadingRunMaxNodes) {
    trvSetError(kErrOutOfMemory, "%s", what);
    return nullptr;
  }
  VisObj* node = nullptr;
  if (nodes->refilling) {
    // Walking back past the run's first node reaches the shaded path, which must not be
    // overwritten; a refill needing more nodes than the earlier run had ends in the error below.
    node = nodes->refill && nodes->refill != nodes->shaded ? nodes->refill : nullptr;
    if (node) nodes->refill = node->prev;
  } else if ((node = fpVisAlloc(nodes->context->page->chain, kVisPath))) {
    // Inserting right after the shaded path reverses the order: making A, B, C lists C, B, A, then
    // the restore. A, made while the count is 0, carries the end flag, so a refill starting there
    // and going back meets A, B, C in the same order.
    fpPageInsertVisAfter(nodes->context->page, nodes->shaded, node);
    node->gradientEnd = nodes->made == 0;
  }
  if (!node) {
    trvSetError(kErrOutOfMemory, "%s", what);
    return nullptr;
  }
  ++nodes->made;
  node->clipParent = nodes->shaded;
  node->formParent = nodes->shaded->formParent;
  return node;
}

// With a count of 0 `values` may be null, as for a close: nothing is copied.
PathOp* segment(ShadingNodes* nodes, uint8_t kind, const float* values, uint32_t count) {
  auto* op = static_cast<PathOp*>(trvChainAllocr(nodes->context->page->chain, pathOpSize(count)));
  if (!op) return nullptr;
  op->header = pathOpHeader(kind, count);
  op->next = nullptr;
  std::copy(values, values + count, op->values);
  return op;
}

void setBox(VisObj* node, FPRect box) {
  fpRectNormalise(&box);
  node->bbox = box;
  fpQuadFromRect(&node->quad, &box);
}

// The margin is half the line width, so the box takes in the stroke: points from x 10 to 20 with
// width 2 give 9 to 21.
FPRect boxOf(const FPPoint* points, int count, float margin) {
  FPRect box;
  fpPointsBounds(&box, points, count);
  return {box.top + margin, box.left - margin, box.bottom - margin, box.right + margin};
}

// Fills a generated node's path record.
void fillPath(VisObj* node, PathOp* segments, int code, float width, const FPColour* colour) {
  VisPath* path = fpVisPath(node);
  path->paintCode = static_cast<int16_t>(code);
  path->segments = segments;
  path->lineWidth = path->setLineWidth = width;
  path->flatness = kGeneratedFlatness;
  path->lineJoin = kGeneratedJoin;
  path->lineCap = 0;
  // The identity matrix leaves the generated coordinates as they were passed in.
  path->ctm = {1, 0, 0, 1, 0, 0};
  if (code != kPaintStroke) path->fill = *colour;
  if (code != kPaintFill) path->stroke = *colour;
}

// A polygon's segments: a move, lines and a close.
PathOp* polygon(ShadingNodes* nodes, const FPPoint* points, int count) {
  // Each point is passed as two floats starting at x, which relies on y following x in FPPoint.
  PathOp* first = segment(nodes, kPathMoveTo, &points[0].x, 2);
  PathOp* last = first;
  for (int i = 1; i < count && last; ++i) last = last->next = segment(nodes, kPathLineTo, &points[i].x, 2);
  // Two points stay an open line; four give a move, three lines and a close.
  if (last && count > 2) last = last->next = segment(nodes, kPathClose, nullptr, 0);
  return last ? first : nullptr;
}

}  // namespace

bool shadingNodesBegin(RendStruct* context, VisObj* shaded, ShadingNodes* nodes) {
  *nodes = {context, shaded, nullptr, false, 0};
  VisPath* path = fpVisPath(shaded);
  // False here means the path is already a clip and sets no error, unlike the false after a failed
  // insertFrame. An earlier run is therefore refilled only once the path has an ordinary paint
  // code again.
  if (isGradientClip(path->paintCode)) return false;
  if (VisObj* end = earlierExpansionEnd(shaded)) {
    nodes->refilling = true;
    nodes->refill = end;
  } else if (insertFrame(context, shaded)) {
    return false;
  }
  // Keeps the present fill colour in `paint`, so that it outlasts a later change of `fill`.
  path->paint = path->fill;
  path->paintCode = static_cast<int16_t>(clipVariant(path->paintCode));
  return true;
}

int pathNodeRect(ShadingNodes* nodes, float left, float bottom, float right, float top, const FPColour* colour) {
  const char* what = "construct rect error: unable to add rect path op\n";
  VisObj* node = nextNode(nodes, what);
  const float corners[4] = {left, bottom, right, top};
  PathOp* op = node ? segment(nodes, kPathRect, corners, 4) : nullptr;
  if (!op) return trvSetError(kErrOutOfMemory, "%s", what);
  fillPath(node, op, kPaintFill, 0, colour);
  setBox(node, {top, left, bottom, right});
  return 0;
}

namespace {

// A node painting the polygon through `points` with `code`.
int polygonNode(ShadingNodes* nodes, const FPPoint* points, int count, int code, float width, const FPColour* colour) {
  const char* what = "construct poly error: unable to add poly path op\n";
  VisObj* node = nextNode(nodes, what);
  PathOp* ops = node ? polygon(nodes, points, count) : nullptr;
  if (!ops) return trvSetError(kErrOutOfMemory, "%s", what);
  fillPath(node, ops, code, width, colour);
  setBox(node, boxOf(points, count, width / 2));
  return 0;
}

}  // namespace

int pathNodeBand(ShadingNodes* nodes, const FPPoint corners[4], float width, const FPColour* colour) {
  return polygonNode(nodes, corners, 4, kPaintFillStroke, width, colour);
}

int pathNodeLine(ShadingNodes* nodes, FPPoint from, FPPoint to, float width, const FPColour* colour) {
  const FPPoint ends[2] = {from, to};
  return polygonNode(nodes, ends, 2, kPaintStroke, width, colour);
}

int pathNodeCircle(ShadingNodes* nodes, float x, float y, float radius, const FPColour* colour) {
  const char* what = "construct circle error: unable to add circle path op\n";
  VisObj* node = nextNode(nodes, what);
  const float values[3] = {x, y, radius};
  PathOp* op = node ? segment(nodes, kPathCircle, values, 3) : nullptr;
  if (!op) return trvSetError(kErrOutOfMemory, "%s", what);
  fillPath(node, op, kPaintFill, 0, colour);
  setBox(node, {y + radius, x - radius, y - radius, x + radius});
  return 0;
}
