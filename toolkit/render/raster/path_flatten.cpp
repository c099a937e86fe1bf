#include "render/raster/path_flatten.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/transform.h"
#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/path_bezier.h"
#include "render/ops/render_clip.h"
#include "render/raster/raster_scratch.h"

namespace {

constexpr float kMinFlatness = 1.0f / 72;
constexpr float kMaxFlatness = 100;
// Pieces waiting for their turn: a piece halved this deep is taken as it
// is (finite coordinates within the rasteriser's range are flat long
// before, at any tolerance).
constexpr int kFlattenDepth = 64;
constexpr int kQuadMaxPieces = 1 << kFlattenQuadMaxDepth;

bool closeTo(FPPoint a, FPPoint b) { return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f; }

// Whether the curve's control box, in device pixels and grown by twice the
// line width and a rounding pixel, meets the page: the rows of every band,
// not the band being drawn. A curve is then flattened alike in every band,
// so the polygon it belongs to, and with it which of the polygon's
// horizontal edges are drawn, does not change with the band split.
bool touchesPage(const RendStruct* context, const FPPoint* controls, int count, float deviceWidth) {
  const FPRect& band = context->bandRect;
  if (band.top == 0 && band.left == 0 && band.bottom == 0 && band.right == 0) return false;
  const FPRect page = {static_cast<float>(context->devTop), static_cast<float>(context->devLeft),
                       static_cast<float>(context->devBottom), static_cast<float>(context->devRight)};
  FPRect box;
  fpPointsBounds(&box, controls, count);
  FPRect scaled;
  renderScaleBox(context, &box, &scaled);
  float grow = 2 * deviceWidth + kRenderRoundingReach;
  scaled.top += grow, scaled.bottom -= grow, scaled.left -= grow, scaled.right += grow;
  return fpRectOverlap(&scaled, &page);
}

// Whether the curve is flattened: it touches the page, or it shapes a glyph
// (whose outline is placed into its own bitmap, wherever the band is).
bool shapesGlyph(const RendStruct* context, const FPPoint* controls, int count, float deviceWidth) {
  return context->glyphOutlineMode || touchesPage(context, controls, count, deviceWidth);
}

bool degenerate(const FPPoint* controls, int count) {
  for (int i = 1; i < count; ++i)
    if (!closeTo(controls[i - 1], controls[i])) return false;
  return true;
}

// Keeps the points of the pieces that land on a new device pixel.
class PointTaker {
 public:
  PointTaker(FPPoint* out, float scale) : out_(out), scale_(scale) {}
  void take(FPPoint p) {
    int x = renderRound(p.x * scale_), y = renderRound(p.y * scale_);
    if (count_ > 0 && x == lastX_ && y == lastY_) return;
    out_[count_++] = p;
    lastX_ = x;
    lastY_ = y;
  }
  int count() const { return count_; }

 private:
  FPPoint* out_;
  float scale_;
  int count_ = 0;
  int lastX_ = 0, lastY_ = 0;
};

// Walks the pieces of `whole` in order, halving each piece that is not
// flat before it is emitted, at most `maxHalvings` times in all and at
// most `maxDepth` deep.
template <class Piece, class IsFlat, class Split, class Emit>
void walkPieces(const Piece& whole, int maxHalvings, int maxDepth, IsFlat isFlat, Split split, Emit emit) {
  struct Pending {
    Piece piece;
    int depth;
  } pending[kFlattenDepth];
  int count = 0, halvings = 0;
  pending[count++] = {whole, 0};
  while (count > 0) {
    Pending next = pending[--count];
    while (halvings < maxHalvings && next.depth < maxDepth && !isFlat(next.piece)) {
      Piece first;
      ++next.depth;
      split(next.piece, &first, &pending[count].piece);
      pending[count++].depth = next.depth;
      next.piece = first;
      ++halvings;
    }
    emit(next.piece);
  }
}

// The curve stands for itself: its control points as they are.
int controlPoints(RendStruct* context, DrawList* result, const FPPoint* controls, int count, const char* tag) {
  result->points = static_cast<FPPoint*>(
      renderScratch(context, kScratchCurve, static_cast<std::size_t>(count), sizeof(FPPoint), tag));
  if (!result->points) return trvGetError();
  std::copy(controls, controls + count, result->points);
  result->count = count;
  return 0;
}

// Room for the flattened points of a curve of at most `pieces` pieces,
// each adding `perPiece` points.
FPPoint* flattenRoom(RendStruct* context, int pieces, int perPiece) {
  return static_cast<FPPoint*>(renderScratch(context, kScratchCurve,
                                             static_cast<std::size_t>(perPiece) * pieces + 1, sizeof(FPPoint),
                                             "DrawList"));
}

FPPoint between(FPPoint a, FPPoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

struct QuadPiece {
  FPPoint p0, p1, p2;

  FPPoint at(float t) const {
    float u = 1 - t, a = u * u, b = 2 * t * u, c = t * t;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
  }
};

}  // namespace

int flattenCubic(RendStruct* context, DrawList* result, const FPPoint* controls, float flatness, float deviceWidth,
                 float scale) {
  if (!shapesGlyph(context, controls, 4, deviceWidth) || degenerate(controls, 4))
    return controlPoints(context, result, controls, 4, "Unrendered curve");
  flatness = std::clamp(flatness, kMinFlatness, kMaxFlatness);
  FPPoint* out = flattenRoom(context, kFlattenMaxHalvings + 1, 3);
  if (!out) return trvGetError();
  PointTaker taker(out, scale);
  taker.take(controls[0]);
  FPBezCurve whole = {controls[0].x, controls[0].y, controls[1].x, controls[1].y,
                      controls[2].x, controls[2].y, controls[3].x, controls[3].y, {}, nullptr};
  walkPieces(
      whole, kFlattenMaxHalvings, kFlattenDepth - 1, [flatness](const FPBezCurve& c) { return fpBezCurveIsFlat(&c, flatness) != 0; },
      [](const FPBezCurve& c, FPBezCurve* first, FPBezCurve* second) { fpBezCurveHalve(&c, first, second); },
      [&taker](const FPBezCurve& c) {
        taker.take({c.x1, c.y1});
        taker.take({c.x2, c.y2});
        taker.take({c.x3, c.y3});
      });
  if (taker.count() <= 3) return controlPoints(context, result, controls, 4, "Unrendered curve");
  out[0] = controls[0];
  out[taker.count() - 1] = controls[3];
  *result = {taker.count(), out};
  return 0;
}

int flattenQuad(RendStruct* context, DrawList* result, const FPPoint* controls, float flatness, float deviceWidth,
                float scale) {
  if (!shapesGlyph(context, controls, 3, deviceWidth) || degenerate(controls, 3))
    return controlPoints(context, result, controls, 3, "Unrendered curve");
  flatness = std::clamp(flatness, kMinFlatness, kMaxFlatness);
  FPPoint* out = flattenRoom(context, kQuadMaxPieces, 2);
  if (!out) return trvGetError();
  PointTaker taker(out, scale);
  taker.take(controls[0]);
  walkPieces(
      QuadPiece{controls[0], controls[1], controls[2]}, kQuadMaxPieces - 1, kFlattenQuadMaxDepth,
      [flatness](const QuadPiece& q) {
        FPPoint b = q.at(0.4f);
        return std::hypot(q.p1.x - b.x, q.p1.y - b.y) <= flatness;
      },
      // The two parts of the piece on either side of t = 0.4, each the
      // very curve of its part.
      [](const QuadPiece& q, QuadPiece* first, QuadPiece* second) {
        const QuadPiece whole = q;
        const FPPoint split = whole.at(0.4f);
        *first = {whole.p0, between(whole.p0, whole.p1, 0.4f), split};
        *second = {split, between(whole.p1, whole.p2, 0.4f), whole.p2};
      },
      [&taker](const QuadPiece& q) {
        taker.take(q.p1);
        taker.take(q.p2);
      });
  if (taker.count() < 3) return controlPoints(context, result, controls, 3, "Unrendered curve");
  out[0] = controls[0];
  out[taker.count() - 1] = controls[2];
  *result = {taker.count(), out};
  return 0;
}
