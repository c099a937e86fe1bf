#include "edit/layout/line_locate.h"

#include <cmath>

#include "core/geometry/rect.h"
#include "doc/content/vis_list.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"

namespace {

float distanceToRect(const FPRect& r, const FPPoint& p) {
  const float dx = p.x < r.left ? r.left - p.x : (p.x > r.right ? p.x - r.right : 0);
  const float dy = p.y < r.bottom ? r.bottom - p.y : (p.y > r.top ? p.y - r.top : 0);
  return std::sqrt(dx * dx + dy * dy);
}

bool holds(const FPRect& r, const FPPoint& p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

// How well the line fits the upright point: its class (2 in its box, 1 in
// its box widened to the galley's edges, 0 elsewhere) and distance.
int fit(TLine* line, const FPPoint& p, float* distance) {
  const FPRect& box = line->box;
  *distance = std::fabs(p.y - (box.top + box.bottom) / 2);
  if (holds(box, p)) return 2;
  FPRect wide = box;
  FPRect galley;
  if (line->galley && fpGalleyGetUprightBox(line->galley, &galley)) {
    wide.left = galley.left;
    wide.right = galley.right;
  }
  if (holds(wide, p)) return 1;
  *distance = distanceToRect(box, p);
  return 0;
}

}  // namespace

TLine* fpTLFindLineAtPoint(TLine* line, FPPage* page, float x, float y) {
  FPPoint p = {x, y};
  tlPointToUpright(page, &p);
  TLine* best = nullptr;
  int bestClass = 0;
  float bestDistance = 1000000;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) {
    if (l->count == 0 || l->page != page) continue;
    float distance = 0;
    const int cls = fit(l, p, &distance);
    if (cls > bestClass || (cls == bestClass && distance < bestDistance) || !best) {
      best = l;
      bestClass = cls;
      bestDistance = distance;
    }
  }
  return best;
}

namespace {

FPPoint centreOf(const FPRect& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

// The index before whose middle the point lies along a line that runs from
// `a` to `b` (the middles of its first and last characters).
int32_t indexAlong(TLine* line, FPPoint a, FPPoint b, FPPoint p) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const auto along = [&](FPPoint q) { return (q.x - a.x) * dx + (q.y - a.y) * dy; };
  const float at = along(p);
  for (int32_t i = 0; i < line->count; ++i) {
    FPRect box{};
    if (fpTLGetCharBBox(line, i, &box) && along(centreOf(box)) > at) return i;
  }
  return fpTLLineEndsWithBreak(line) ? line->count - 1 : line->count;
}

// Whether a line from `first` to `last` runs left to right as shown,
// rather than up, down or back (the text of a page turned by its /Rotate).
bool runsRightward(FPPoint first, FPPoint last) { return last.x - first.x > std::fabs(last.y - first.y); }

}  // namespace

int32_t fpTLLineCharAtX(TLine* line, float x, float y) {
  FPRect first{}, last{};
  int32_t index = 0;
  if (line && line->count > 1 && fpTLGetCharBBox(line, 0, &first) && fpTLGetCharBBox(line, line->count - 1, &last) &&
      !runsRightward(centreOf(first), centreOf(last)))
    index = indexAlong(line, centreOf(first), centreOf(last), {x, y});
  else
    index = fpTLLineIndexAtX(line, x);
  return line && line->count > 0 && index == line->count ? index - 1 : index;
}

int fpTLGetCharRect(TLine* line, int32_t index, FPRect* out) { return fpTLGetCharBBox(line, index, out); }

int fpTLLineIsOnPage(const TLine* line) {
  return line && line->count > 0 && fpPageHasVis(line->page, line->nodes[0]) ? 1 : 0;
}

FPPage* fpTLLineGetPage(const TLine* line) { return line ? line->page : nullptr; }

int32_t fpTLLineGetPageIndex(const TLine* line) { return line && line->page ? line->page->index : 0; }
