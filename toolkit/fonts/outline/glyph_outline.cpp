// The element list of a glyph outline and its reset.
#include "fonts/outline/glyph_outline.h"

#include <algorithm>
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"

// The pointers cleared here lead into the chain, so they must go whenever it is reset. The
// advance, the pen, the side bearings and the snapped stem width keep their values.
void fpGlyphPathReset(GlyphOutline* outline) {
  if (outline->chain) trvChainReset(outline->chain);
  outline->first = outline->last = nullptr;
  outline->pathNode = nullptr;
  outline->topAlignment = outline->bottomAlignment = nullptr;
  outline->hStemEdges = outline->vStemEdges = nullptr;
  outline->hStemEdgeCount = outline->vStemEdgeCount = 0;
  outline->composite = nullptr;
}

int glyphPathAddOp(GlyphOutline* outline, uint8_t code, const float* values, uint32_t count) {
  // The element and its values are one block sized by count. It is linked only once filled, so a
  // failed allocation leaves the list as it was.
  auto* op = static_cast<PathOp*>(trvChainAllocr(outline->chain, pathOpSize(count)));
  if (!op) return trvGetError();
  op->header = pathOpHeader(code, count);
  op->next = nullptr;
  if (count) std::memcpy(op->values, values, count * sizeof(float));
  if (outline->last) outline->last->next = op;
  else outline->first = op;
  outline->last = op;
  return 0;
}

int glyphPathMoveTo(GlyphOutline* outline, float dx, float dy) {
  const float values[2] = {dx, dy};
  return glyphPathAddOp(outline, kPathMoveTo, values, 2);
}

int glyphPathLineTo(GlyphOutline* outline, float dx, float dy) {
  const float values[2] = {dx, dy};
  return glyphPathAddOp(outline, kPathLineTo, values, 2);
}

int glyphPathCurveTo(GlyphOutline* outline, const float deltas[6]) {
  return glyphPathAddOp(outline, kPathCurveTo, deltas, 6);
}

int glyphPathQuadTo(GlyphOutline* outline, const float deltas[4]) {
  return glyphPathAddOp(outline, kPathTwoPoint, deltas, 4);
}

// With a count of 0 the null values are never read.
int glyphPathClose(GlyphOutline* outline) { return glyphPathAddOp(outline, kPathClose, nullptr, 0); }

// Sums the deltas into absolute points: a move by (10, 20) and a line by (5, -30) give x from 10
// to 15 and y from -10 to 20. Without points the box is left unwritten.
bool glyphOutlineControlBox(const GlyphOutline* outline, FPRect* box) {
  float x = 0, y = 0;
  bool any = false;
  for (const PathOp* op = outline->first; op; op = op->next) {
    // An odd last value is dropped, so reading the y at k + 1 stays inside the element.
    const uint32_t count = pathOpCount(op) & ~1u;
    for (uint32_t k = 0; k < count; k += 2) {
      x += op->values[k];
      y += op->values[k + 1];
      // The first point seeds the box. Starting from the origin instead would stretch the box of a
      // glyph that lies away from it.
      if (!any) {
        *box = {y, x, y, x};
        any = true;
      }
      box->left = std::min(box->left, x);
      box->right = std::max(box->right, x);
      box->bottom = std::min(box->bottom, y);
      box->top = std::max(box->top, y);
    }
  }
  return any;
}
