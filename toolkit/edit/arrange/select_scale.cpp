// Scaling the selection from one box to another about an anchor.
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "doc/content/vis_flags.h"
#include "edit/arrange/select_arrange.h"
#include "edit/arrange/select_transform_internal.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/undo/undo.h"

namespace {

constexpr float kEps = 0.0001f;
constexpr float kTol = 0.1f;

// The space the scale works in: one object's own, else the page's.
struct ScaleSpace {
  FPMatrix matrix = {1, 0, 0, 1, 0, 0};
  FPMatrix inverse = {1, 0, 0, 1, 0, 0};
  int32_t firstSlot = 0;
};

// 1 when one object's own space was taken, 0 when it has no matrix (the
// scale does nothing then), -1 for the page's space; an error code as -2.
int objectSpace(FPSelect* select, const FPPage* page, ScaleSpace* space) {
  if (fpSelectCountObjects(select) != 1) return -1;
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    if (!slots[i] || slots[i]->page != page) continue;
    SelectItem* leaf = selectFirstLeaf(slots[i]);
    const FPMatrix* matrix = leaf ? fpVisGetMatrix(leaf->node) : nullptr;
    if (!matrix) return 0;
    space->matrix = *matrix;
    if (calcInverseMatrix(&space->inverse, matrix) != 0) return -2;
    space->firstSlot = i;
    return 1;
  }
  return -1;
}

bool near(float a, float b, float within) { return std::fabs(a - b) < within; }
bool atCorner(const FPPoint& a, const FPPoint& corner) { return near(a.x, corner.x, kEps) && near(a.y, corner.y, kEps); }

struct Flips {
  bool found;
  bool horizontal;
  bool vertical;
};

// Which factors the drag flipped, by the anchor's place on the new box.
Flips flips(const FPPoint& a, const FPPoint* o, const FPPoint* n) {
  const bool hFrom3 = near(o[0].x, n[3].x, kEps);  // the left edge dragged past the right
  const bool hFrom0 = near(o[3].x, n[0].x, kEps);
  const bool vFrom0 = near(o[1].y, n[0].y, kEps);
  const bool vFrom1 = near(o[0].y, n[1].y, kEps);
  if (atCorner(a, n[3])) return {true, hFrom3, vFrom0};
  if (atCorner(a, n[0])) return {true, hFrom0, vFrom0};
  if (atCorner(a, n[2])) return {true, hFrom3, vFrom1};
  if (atCorner(a, n[1])) return {true, hFrom0, vFrom1};
  if (std::fabs(a.x - n[2].x) <= kTol) return {true, hFrom3, false};
  if (std::fabs(a.x - n[1].x) <= kTol) return {true, hFrom0, false};
  if (std::fabs(a.y - n[0].y) <= kTol) return {true, false, vFrom0};
  if (std::fabs(a.y - n[1].y) <= kTol) return {true, false, vFrom1};
  return {false, false, false};
}

void mapQuad(FPQuad* quad, const FPMatrix* m) {
  for (FPPoint& p : quad->p) fpMatrixTransformPoint(&p, m, &p);
}

}  // namespace

int fpSelectUpdateVisualScale(FPSelect* select, const FPPoint* anchor, const FPQuad* oldQuad, const FPQuad* newQuad,
                              int32_t pageIndex, int pageMode, int record) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  if (!anchor || !oldQuad || !newQuad) return trvSetError(kErrInvalidArgument, "No box to scale");
  if (fpSelectCount(select) == 0) return 0;
  ScaleSpace space;
  const int own = objectSpace(select, page, &space);
  if (own == 0) return 0;
  if (own == -2) return trvGetError();
  FPQuad o = *oldQuad, n = *newQuad;
  FPPoint a = *anchor;
  mapQuad(&o, &space.inverse);
  mapQuad(&n, &space.inverse);
  fpMatrixTransformPoint(&a, &space.inverse, &a);
  const float oldWidth = o.p[3].x - o.p[0].x, oldHeight = o.p[2].y - o.p[3].y;
  const bool both = std::fabs(oldWidth) >= kEps && std::fabs(oldHeight) >= kEps;
  float sx = std::fabs(oldWidth) < kEps ? 1.0f : (n.p[3].x - n.p[0].x) / oldWidth;
  float sy = std::fabs(oldHeight) < kEps ? 1.0f : (n.p[2].y - n.p[3].y) / oldHeight;
  // A box squashed flat would leave the objects without an inverse (and
  // their undo without a way back): they stay as they are.
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) < kEps || std::fabs(sy) < kEps) return 0;
  const float lineScale = std::fabs(1 - sy) <= std::fabs(1 - sx) ? sy : sx;
  if (both) {
    const Flips flip = flips(a, o.p, n.p);
    if (!flip.found)
      return trvSetError(kErrUnexpectedFormat, "fpSelectUpdateVisualScale stretchfrom variable not valid");
    if (flip.horizontal) sx = -sx;
    if (flip.vertical) sy = -sy;
  }
  const FPMatrix toAnchor = {1, 0, 0, 1, -a.x, -a.y};
  const FPMatrix scaling = {sx, 0, 0, sy, 0, 0};
  const FPMatrix back = {1, 0, 0, 1, a.x, a.y};
  FPMatrix m = space.inverse;
  fpMatrixConcat(&m, &m, &toAnchor);
  fpMatrixConcat(&m, &m, &scaling);
  fpMatrixConcat(&m, &m, &back);
  fpMatrixConcat(&m, &m, &space.matrix);
  const int kind = pageMode ? kUndoResizeContent : kUndoScale;
  return selectTransformRecorded(select, pageIndex, &m, std::fabs(lineScale), kind,
                                 pageMode ? "resize page/s" : "scale", record ? (pageMode ? "Resize Page/s" : "Scale") : nullptr,
                                 record, space.firstSlot);
}
