#pragma once
// Display-list nodes built directly on a list-only page, with the geometry a
// parsed page would give them: paths from segment lists, text from placed
// characters and a text matrix, images from their CTM.
#include <algorithm>
#include <array>
#include <vector>

#include "core/base/chain.h"
#include "core/geometry/quad.h"
#include "core/objects/char_string.h"
#include "core/geometry/transform.h"
#include "doc/content/path_geometry.h"
#include "vis_test_support.h"

namespace folvo::test {

struct PathSegment {
  int kind;
  std::vector<float> values;
};

inline PathSegment moveTo(float x, float y) { return {kPathMoveTo, {x, y}}; }
inline PathSegment lineTo(float x, float y) { return {kPathLineTo, {x, y}}; }
inline PathSegment curveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
  return {kPathCurveTo, {x1, y1, x2, y2, x3, y3}};
}
inline PathSegment closePath() { return {kPathClose, {}}; }
inline PathSegment circle(float x, float y, float r) { return {kPathCircle, {x, y, r}}; }

// The segments of a closed square with corner (x, y) and side `side`, drawn
// counter-clockwise, or clockwise with `clockwise`.
inline std::vector<PathSegment> square(float x, float y, float side, bool clockwise = false) {
  if (clockwise) {
    return {moveTo(x, y), lineTo(x, y + side), lineTo(x + side, y + side), lineTo(x + side, y), closePath()};
  }
  return {moveTo(x, y), lineTo(x + side, y), lineTo(x + side, y + side), lineTo(x, y + side), closePath()};
}

constexpr FPMatrix kIdentity = {1, 0, 0, 1, 0, 0};

class NodePage : public ListPage {
 public:
  // A path node appended to the list with its box and quad from the segments.
  VisObj* path(const std::vector<PathSegment>& segments, int code = kPaintStroke, float lineWidth = 1) {
    VisObj* node = add(kVisPath);
    VisPath* p = fpVisPath(node);
    p->paintCode = static_cast<int16_t>(code);
    p->ctm = kIdentity;
    p->lineWidth = lineWidth;
    PathOp** link = &p->segments;
    for (const PathSegment& s : segments) {
      uint32_t count = static_cast<uint32_t>(s.values.size());
      auto* op = static_cast<PathOp*>(trvChainAllocr(chain(), pathOpSize(count)));
      op->header = pathOpHeader(static_cast<uint8_t>(s.kind), count);
      op->next = nullptr;
      std::copy(s.values.begin(), s.values.end(), op->values);
      *link = op;
      link = &op->next;
    }
    fpPathGetBBox(&node->bbox, node);
    fpPathGetRotatedQuad(&node->quad, node, &node->bbox, 0, 0);
    return node;
  }

  // A text node appended to the list: characters {x0, y0, x1, y1} in text
  // space placed on the page by `matrix`; the quad spans them, one unit high.
  VisObj* text(const std::vector<std::array<float, 4>>& chars, const FPMatrix& matrix = kIdentity, int mode = 0) {
    VisObj* node = add(kVisText);
    VisText* t = fpVisText(node);
    auto count = static_cast<int32_t>(chars.size());
    t->glyphs = static_cast<FPCharString*>(trvChainAllocr(chain(), fpCharStringSize(count)));
    t->glyphs->count = count;
    for (int32_t i = 0; i < count; ++i) {
      FPCharEntry& e = t->glyphs->entries[i];
      e.code = static_cast<uint16_t>('a' + i);
      fpMatrixTransformXY(&e.x0, &e.y0, &matrix, chars[i][0], chars[i][1]);
      fpMatrixTransformXY(&e.x1, &e.y1, &matrix, chars[i][2], chars[i][3]);
    }
    t->textMatrix = matrix;
    t->renderMode = static_cast<uint8_t>(mode);
    t->lineWidth = 1;
    float right = 0;
    for (const auto& c : chars) right = std::max(right, c[2]);
    FPRect local = {1, 0, 0, right};
    FPQuad quad;
    fpQuadFromRect(&quad, &local);
    fpMatrixTransformQuad(&node->quad, &matrix, &quad);
    fpQuadBounds(&node->bbox, &node->quad);
    return node;
  }

  // An image node appended to the list: the unit square through `ctm`.
  VisObj* image(const FPMatrix& ctm, int kind = kVisImage) {
    VisObj* node = add(kind);
    fpVisImage(node)->info.ctm = ctm;
    FPRect unit = {1, 0, 0, 1};
    FPQuad quad;
    fpQuadFromRect(&quad, &unit);
    fpMatrixTransformQuad(&node->quad, &ctm, &quad);
    fpQuadBounds(&node->bbox, &node->quad);
    return node;
  }
};

}  // namespace folvo::test
