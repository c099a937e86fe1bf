// The image-box step of the page pass: the user's image boxes and, on
// request, the page's curved drawings (charts, logos) become render zones.
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "core/base/work_counter.h"
#include "core/geometry/path_op.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/annotitems/annot_item.h"
#include "doc/content/path_walk.h"
#include "doc/page/page_display.h"

namespace {

// Drawings closer than this (0.2 inch) are one picture.
constexpr float kMergeDistance = 0.2f * 72;
// A merged drawing with a side of this length or less gets no zone. The user's own boxes are not
// held to it.
constexpr float kMinZoneSide = 4;

void grow(PathStats* s, const FPPoint& p) {
  // The first point sets the box, since growing from zeros would take in the origin. FPRect lists
  // y before x: top, left, bottom, right.
  if (!s->boxStarted) s->box = {p.y, p.x, p.y, p.x}, s->boxStarted = 1;
  else fpRectAddPoint(&p, &s->box);
}

int onMove(const FPPoint* p, void* user) {
  auto* s = static_cast<PathStats*>(user);
  s->current = *p;
  grow(s, *p);
  ++s->segments;
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  auto* s = static_cast<PathStats*>(user);
  const float dx = std::fabs(p->x - s->current.x), dy = std::fabs(p->y - s->current.y);
  const float larger = std::max(dx, dy), smaller = std::min(dx, dy);
  // A line counts as diagonal when it spans 10 or more in one direction and clearly leaves the
  // axis: 100 by 20 has a ratio of 0.2 and counts, 100 by 5 has 0.05 and does not. The first
  // condition also keeps `larger` well away from zero.
  if (!(dx < 10 && dy < 10) && dx * dy >= 0.1f && smaller / larger > 0.1f) s->diagonal = 1;
  grow(s, s->current);
  grow(s, *p);
  s->current = *p;
  ++s->lines;
  ++s->segments;
  return 1;
}

// The control points go into the box too. A Bezier curve stays within the hull of its points, so
// the box holds the whole curve, though it may be larger than the curve. The last point in the
// list must be the end point.
int curveEnd(PathStats* s, std::initializer_list<const FPPoint*> points) {
  for (const FPPoint* p : points) grow(s, *p);
  s->current = **(points.end() - 1);
  ++s->curves;
  ++s->segments;
  return 1;
}

int onCurve(const FPPoint* a, const FPPoint* b, const FPPoint* c, void* user) {
  return curveEnd(static_cast<PathStats*>(user), {a, b, c});
}
// Serves both short curve forms. Each passes one control point and the end, and the box does not
// depend on which control point was left out.
int onShortCurve(const FPPoint* a, const FPPoint* b, void* user) {
  return curveEnd(static_cast<PathStats*>(user), {a, b});
}

// Two opposite corners are enough for the box. Rectangles set neither curves nor diagonal, so a
// path made only of them is not curvy.
int onRectangle(const FPPoint* corner, const FPPoint* opposite, void* user) {
  auto* s = static_cast<PathStats*>(user);
  grow(s, *corner);
  grow(s, *opposite);
  ++s->rectangles;
  ++s->segments;
  return 1;
}

int onClose(void* user) {
  ++static_cast<PathStats*>(user)->segments;
  return 1;
}

bool painted(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintFill || code == kPaintEOFill ||
         code == kPaintStroke;
}

// Each axis counts 0 where the boxes overlap on it, so the result is the straight distance between
// the nearest edges or corners: 3 across and 4 down give 5.
float gapBetween(const FPRect& a, const FPRect& b) {
  const float dx = std::max({0.0f, a.left - b.right, b.left - a.right});
  const float dy = std::max({0.0f, a.bottom - b.top, b.bottom - a.top});
  return std::hypot(dx, dy);
}

// A curved, painted path within the analysis box: its upright box, cut to
// its clip.
bool boxCandidate(TRVPage* page, const VisObj* node, FPRect* out) {
  // Tested first, so a path that paints nothing is not walked at all.
  if (!painted(fpVisPath(node)->paintCode)) return false;
  PathStats stats = {};
  pathStats(node, &stats);
  if (!stats.curvy || !stats.boxStarted) return false;
  // The analysis box is already upright. Only a clip that comes from clipParent is turned below;
  // turning the other one as well would misplace it.
  FPRect box = stats.box, clip = node->clipParent ? node->clipParent->bbox : page->analysisBox;
  quadSpaceRectToUpright(page->quadSpace, &box);
  fpRectNormalise(&box);
  if (node->clipParent) quadSpaceRectToUpright(page->quadSpace, &clip), fpRectNormalise(&clip);
  if (!fpRectIntersect(&box, &box, &clip)) return false;
  *out = box;
  // `*out` has been written by now, so its content counts only when the result is true.
  return fpRectWithin(&box, &page->analysisBox) != 0;
}

// Joins boxes that overlap or lie close until no pass joins any.
void mergeBoxes(std::vector<FPRect>* boxes) {
  // A joined box is larger and may now reach one that was passed over earlier, so the passes
  // repeat until nothing changes. Each join shortens the list, so this ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < boxes->size(); ++i) {
      for (std::size_t j = i + 1; j < boxes->size();) {
        FPRect& a = (*boxes)[i];
        const FPRect& b = (*boxes)[j];
        if (fpRectOverlap(&a, &b) || gapBetween(a, b) <= kMergeDistance) {
          fpRectUnion(&a, &a, &b);
          // The next box slides into place j, so j does not advance. The references are taken
          // afresh on each round because erasing makes `b` stale.
          boxes->erase(boxes->begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        } else {
          ++j;
        }
      }
    }
  }
}

std::vector<FPRect> userBoxes(TRVPage* page) {
  std::vector<FPRect> boxes;
  TRVDoc* doc = page->doc;
  for (AnnotItem* item = trvDocAnnotItems(doc); item; item = trvAnnotNext(item)) {
    TRVRect rect;
    // The search starts at the item given and hands back the one it found; the loop then goes on
    // from the item after that.
    item = trvAnnotFind(item, kAnnotImageBox, page->index, doc->pageCount, &rect, nullptr);
    if (!item) break;
    FPRect box;
    fpRectFromTRVRect(&box, &rect);
    // A null box at the origin stands for the whole page.
    if (fpRectIsNull(&box) && box.top == 0 && box.left == 0) box = renderZonePageBox(page);
    boxes.push_back(box);
    // With full-page zones one box is enough, so the remaining items are not read.
    if (doc->flags & kDocFullPageRenderZone) break;
  }
  return boxes;
}

}  // namespace

// Adds to whatever `stats` already holds, so the caller must clear it first, as boxCandidate does.
void pathStats(const VisObj* path, PathStats* stats) {
  static const FPPathCallbacks callbacks = {onMove, onLine, onCurve, onShortCurve, onShortCurve, onRectangle,
                                            nullptr, nullptr, onClose};
  fpPathEnumerate(path, &callbacks, stats);
  // One curve is enough. A diagonal needs another segment besides itself, and the move that starts
  // a path is counted as one.
  stats->curvy = stats->curves > 0 || (stats->diagonal && stats->segments > 1);
}

// The user's boxes are gathered first because they decide which drawings are kept, but their zones
// are added last. The first error code is returned as it is, and zones added before it remain.
int imageBoxes(TRVPage* page) {
  const std::vector<FPRect> users = userBoxes(page);
  if (page->doc->flags & kDocRemoveRenderedText) {
    int rc = 0;
    std::vector<FPRect> drawings;
    for (VisObj* node = fpPageGetVisList(page->pdfPage, &rc); node && rc == 0; node = node->next) {
      trvWorkAdd(1);
      FPRect box;
      if (node->kind == kVisPath && boxCandidate(page, node, &box)) drawings.push_back(box);
    }
    // The loop also ends when the list cannot be had, so the code is looked at before any zone is
    // made.
    if (rc) return rc;
    mergeBoxes(&drawings);
    for (const FPRect& box : drawings) {
      const bool meetsUser = std::any_of(users.begin(), users.end(), [&](const FPRect& u) { return fpRectOverlap(&u, &box); });
      // Judged after merging, so strokes too small on their own can still form a picture together.
      // A merged drawing that touches a user box is dropped whole and leaves the place to that
      // box.
      if (meetsUser || box.right - box.left <= kMinZoneSide || box.top - box.bottom <= kMinZoneSide) continue;
      if (int zrc = renderZoneAdd(page, &box, 0)) return zrc;
    }
  }
  for (const FPRect& box : users)
    if (int rc = renderZoneAdd(page, &box, 1)) return rc;
  return 0;
}
