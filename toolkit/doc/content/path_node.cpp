/*
 * Reads and changes the paint code, colours and line parameters of path nodes, and links their
 * segment lists together. The paint-code tests share two helpers, one that reads the code and one
 * that recognises the plain filling codes, and differ in which ranges of codes they add. The range
 * tests depend on the numeric order of the paint-code constants. Joining relinks existing segments
 * in place, so nodes share them afterwards.
 */
#include "doc/content/path_node.h"

#include "core/geometry/rect.h"
#include "doc/content/gstate.h"

namespace {

// A null node reads as code 0, which none of the paint-code tests below accepts.
int codeOf(const VisObj* node) { return node ? fpVisPath(node)->paintCode : 0; }

bool fillsOnly(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintFill || code == kPaintEOFill;
}

// Null for an empty list, which fpPathAppend uses to tell whether there is a tail to link to.
PathOp* lastSegment(PathOp* op) {
  while (op && op->next) op = op->next;
  return op;
}

}  // namespace

int fpVisGetPaintCode(const VisObj* node) { return codeOf(node); }

void fpVisSetPaintCode(VisObj* node, int code) {
  if (node) fpVisPath(node)->paintCode = static_cast<int16_t>(code);
}

void fpVisGetPathColours(const VisObj* node, FPColour* fill, FPColour* stroke) {
  if (!node) return;
  if (fill) *fill = fpVisPath(node)->fill;
  if (stroke) *stroke = fpVisPath(node)->stroke;
}

void fpVisSetPathColours(VisObj* node, const FPColour* fill, const FPColour* stroke) {
  if (!node) return;
  if (fill) fpVisPath(node)->fill = *fill;
  if (stroke) fpVisPath(node)->stroke = *stroke;
}

float fpPathGetLineWidth(const VisObj* node) { return node ? fpVisPath(node)->lineWidth : 0; }
int fpPathGetFlatness(const VisObj* node) { return node ? static_cast<int>(fpVisPath(node)->flatness) : 0; }
int fpPathGetLineJoin(const VisObj* node) { return node ? fpVisPath(node)->lineJoin : 0; }
float fpPathGetMiterLimit(const VisObj* node) {
  // A null node goes through the same defaulting as a limit of 0.
  return fpMiterLimitOrDefault(node ? fpVisPath(node)->miterLimit : 0);
}
int fpPathGetLineCap(const VisObj* node) { return node ? fpVisPath(node)->lineCap : 0; }

void fpPathAddClip(VisObj* node) {
  if (!node) return;
  // A reference, so the switch rewrites the node's code in place. Codes 20 to 23 fall to the
  // default case, so a second call changes nothing.
  int16_t& code = fpVisPath(node)->paintCode;
  switch (code) {
    case kPaintFillStroke: code = kPaintGradientFillStroke; break;
    case kPaintEOFillStroke: code = kPaintGradientEOFillStroke; break;
    case kPaintFill:
    case kPaintShading: code = kPaintGradientFill; break;
    case kPaintEOFill: code = kPaintGradientEOFill; break;
    default: break;
  }
}

int fpPathFillsOrClips(const VisObj* node) {
  int code = codeOf(node);
  // Code 17 passes here but not in fpPathFills, whose range starts at 20.
  return fillsOnly(code) || (code >= kPaintShading && code <= kPaintGradientEOFill);
}

int fpPathFills(const VisObj* node) {
  int code = codeOf(node);
  return fillsOnly(code) || fpPathIsClipPainted(code);
}

int fpPathFillsOnly(const VisObj* node) { return fillsOnly(codeOf(node)); }

int fpPathIsStroked(const VisObj* node, int withClips) {
  int code = codeOf(node);
  if (code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintStroke) return 1;
  return withClips && (code == kPaintGradientFillStroke || code == kPaintGradientEOFillStroke);
}

int fpPathIsClipPainted(int code) { return code >= kPaintGradientFillStroke && code <= kPaintGradientEOFill; }

int fpPathPaints(const VisObj* node) { return fpPathIsStroked(node, 1) || fpPathFills(node) || fpPathFillsOrClips(node); }

// The two nodes must not already share a list: linking a list to itself would form a ring that
// lastSegment never leaves.
void fpPathAppend(VisObj* node, const VisObj* other) {
  if (!node || !other) return;
  PathOp* last = lastSegment(fpVisPath(node)->segments);
  if (last) {
    last->next = fpVisPath(other)->segments;
  } else {
    // An empty node takes over the other's first segment, so both nodes then start at the same
    // one.
    fpVisPath(node)->segments = fpVisPath(other)->segments;
  }
  fpRectUnion(&node->bbox, &node->bbox, &other->bbox);
}

// Nodes without segments are passed over without breaking the chain: with lists A, empty, B, the
// end of A links to the start of B. The first non-empty node then reaches every later segment,
// while the boxes stay as they were. No list may occur twice, or the chain would loop.
void fpPathJoinMany(VisObj* const* nodes, int count) {
  PathOp* last = nullptr;
  for (int i = 0; nodes && i < count; ++i) {
    if (!nodes[i]) continue;
    PathOp* first = fpVisPath(nodes[i])->segments;
    if (!first) continue;
    if (last) last->next = first;
    last = lastSegment(first);
  }
}
