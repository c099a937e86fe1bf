#include "view/tools/fixed_width_marks.h"

#include <cmath>

#include "doc/page/page.h"
#include "edit/layout/lines.h"

namespace {

// One side of a run: points down its limits, a line's top and bottom at
// each; a limit within a point of the last one extends it instead.
void addSidePoints(std::vector<FPPoint>* side, float limit, const FPRect& box) {
  if (side->size() >= 2 && std::fabs(side->back().x - limit) < 1) {
    side->back().y = box.bottom;
    return;
  }
  side->push_back({limit, box.top});
  side->push_back({limit, box.bottom});
}

// The left side down, the right side up, closed at the start.
std::vector<FPPoint> closedOutline(const std::vector<FPPoint>& left, const std::vector<FPPoint>& right) {
  std::vector<FPPoint> outline(left);
  outline.insert(outline.end(), right.rbegin(), right.rend());
  outline.push_back(left.front());
  return outline;
}

}  // namespace

std::vector<std::vector<FPPoint>> fixedWidthOutlines(TLine* line, int pageIndex) {
  std::vector<std::vector<FPPoint>> outlines;
  std::vector<FPPoint> left, right;
  const void* runGalley = nullptr;
  const auto endRun = [&] {
    if (!left.empty()) outlines.push_back(closedOutline(left, right));
    left.clear();
    right.clear();
    runGalley = nullptr;
  };
  for (TLine* l = line ? fpTLFirstLine(line) : nullptr; l; l = l->next) {
    const bool fixed = l->count > 0 && l->page && l->page->index == pageIndex && fpTLLineHasFixedExtent(l);
    if (!fixed || l->galley != runGalley) endRun();
    if (!fixed) continue;
    runGalley = l->galley;
    float leftLimit = 0, rightLimit = 0;
    fpTLLineGetLimits(l, &leftLimit, &rightLimit);
    addSidePoints(&left, leftLimit, l->box);
    addSidePoints(&right, rightLimit, l->box);
  }
  endRun();
  return outlines;
}
