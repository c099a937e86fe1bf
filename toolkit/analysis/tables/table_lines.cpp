// Column and row lines of a table box: kept, sorted and merged, and found
// among the rules drawn inside the box.
#include <algorithm>
#include <cmath>

#include "analysis/layout/layout_page.h"
#include "analysis/tables/table_info_internal.h"
#include "core/base/progress.h"
#include "core/base/work_counter.h"
#include "core/geometry/path_op.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"
#include "doc/content/path_walk.h"
#include "doc/page/page_display.h"

namespace {

constexpr float kThinWidth = 4;   // a segment at most this wide is a column rule
constexpr float kThinHeight = 5;  // a wider one less tall than this is a row rule
constexpr long kNearLines = 4;

// The subpath being walked: its points, upright. A closed subpath of four
// sides along the axes is a rectangle; any other gives its straight pieces.
struct RuleWalk {
  TableInfo* info;
  std::vector<FPPoint> points;
};

// The first span may come with its ends in either order, the second must be ordered; touching ends
// count as meeting.
bool spanMeets(float a0, float a1, float b0, float b1) { return std::fmin(a0, a1) <= b1 && std::fmax(a0, a1) >= b0; }

// A straight piece (its box) or a rectangle.
void addRule(TableInfo* info, float left, float bottom, float right, float top, bool rectangle) {
  const FPRect& box = info->box;
  const float width = right - left, height = top - bottom;
  // Sorts by size: 100 by 1 is a row rule, 2 by 30 a column rule, and 50 by 20 neither, so a large
  // frame adds no lines. A mark 2 by 2 counts as a column rule because width decides first.
  if (width > kThinWidth && height < kThinHeight) {
    const float y = rectangle ? (top + bottom) / 2 : bottom;
    // The position must lie inside the box, but the length need only meet it; the extent is kept
    // unclipped.
    if (y >= box.bottom && y <= box.top && spanMeets(left, right, box.left, box.right))
      addLineToTabInfo(&info->rowLines, y, left, right);
  } else if (width <= kThinWidth) {
    if (left >= box.left && left <= box.right && spanMeets(bottom, top, box.bottom, box.top))
      addLineToTabInfo(&info->columnLines, left, bottom, top);
  }
}

bool same(float a, float b) { return std::fabs(a - b) < 0.01f; }

// Needs five points, the four corners and the return to the first, with sides in turn upright and
// level. Both starting directions are accepted.
bool axisRectangle(const std::vector<FPPoint>& p) {
  if (p.size() != 5 || !same(p[0].x, p[4].x) || !same(p[0].y, p[4].y)) return false;
  const bool upFirst = same(p[0].x, p[1].x) && same(p[1].y, p[2].y) && same(p[2].x, p[3].x) && same(p[3].y, p[0].y);
  const bool acrossFirst = same(p[0].y, p[1].y) && same(p[1].x, p[2].x) && same(p[2].y, p[3].y) && same(p[3].x, p[0].x);
  return upFirst || acrossFirst;
}

// Ends a subpath and empties the list for the next. In a rectangle points 0 and 2 are opposite
// corners; fewer than two points add nothing.
void flush(RuleWalk* walk) {
  std::vector<FPPoint>& p = walk->points;
  if (axisRectangle(p)) {
    addRule(walk->info, std::fmin(p[0].x, p[2].x), std::fmin(p[0].y, p[2].y), std::fmax(p[0].x, p[2].x),
            std::fmax(p[0].y, p[2].y), true);
  } else {
    for (std::size_t i = 1; i < p.size(); ++i)
      addRule(walk->info, std::fmin(p[i - 1].x, p[i].x), std::fmin(p[i - 1].y, p[i].y), std::fmax(p[i - 1].x, p[i].x),
              std::fmax(p[i - 1].y, p[i].y), false);
  }
  p.clear();
}

RuleWalk* of(void* user) { return static_cast<RuleWalk*>(user); }

// Works on a copy, and brings the point into the upright space in which the table box is given.
FPPoint upright(RuleWalk* walk, const FPPoint* p) {
  FPPoint q = *p;
  quadSpacePointToUpright(walk->info->page->quadSpace, &q);
  return q;
}

// A move ends the subpath before it, so its pieces are added before the new start is stored.
int onMove(const FPPoint* p, void* user) {
  flush(of(user));
  of(user)->points.push_back(upright(of(user), p));
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  of(user)->points.push_back(upright(of(user), p));
  return 1;
}

// Curves only move the current point.
int onCurve(const FPPoint*, const FPPoint*, const FPPoint* end, void* user) { return onMove(end, user); }
int onCurveShort(const FPPoint*, const FPPoint* end, void* user) { return onMove(end, user); }
int onTwoPoint(const FPPoint*, const FPPoint* end, void* user) { return onMove(end, user); }

int onRectangle(const FPPoint* corner, const FPPoint* opposite, void* user) {
  RuleWalk* walk = of(user);
  flush(walk);
  // Starts as a single point and grows to take in the other corner, so the two may come in any
  // order.
  FPRect r = {corner->y, corner->x, corner->y, corner->x};
  fpRectAddPoint(opposite, &r);
  quadSpaceRectToUpright(walk->info->page->quadSpace, &r);
  addRule(walk->info, r.left, r.bottom, r.right, r.top, true);
  return 1;
}

// Closing draws back to the subpath's start, where the next one begins.
int onClose(void* user) {
  RuleWalk* walk = of(user);
  if (walk->points.empty()) return 1;
  // Copied, not referenced, because flush empties the list before the point is used again.
  const FPPoint start = walk->points.front();
  const FPPoint& last = walk->points.back();
  // If the path was already drawn back to its start, a second copy would make six points and
  // axisRectangle would refuse it.
  if (!same(last.x, start.x) || !same(last.y, start.y)) walk->points.push_back(start);
  flush(walk);
  walk->points.push_back(start);
  return 1;
}

const FPPathCallbacks kRuleCallbacks = {
    .moveTo = onMove,
    .lineTo = onLine,
    .curveTo = onCurve,
    .curveY = onCurveShort,
    .curveV = onCurveShort,
    .rectangle = onRectangle,
    .circle = nullptr,
    .twoPoint = onTwoPoint,
    .closePath = onClose,
};

// Fills count as well as strokes, since a rule may be drawn as a thin filled rectangle. A path
// with another paint code gives no lines.
bool painted(const VisObj* path) {
  switch (fpVisPath(path)->paintCode) {
    case kPaintFillStroke:
    case kPaintEOFillStroke:
    case kPaintFill:
    case kPaintEOFill:
    case kPaintStroke: return true;
    default: return false;
  }
}

long nearDistance(float a, float b) { return static_cast<long>(std::fabs(a - b)); }

}  // namespace

void addLineToTabInfo(std::vector<TabLine>* lines, float at, float from, float to) {
  if (static_cast<int>(lines->size()) >= kMaxTableLines) return;
  // The ends are put in order because reaches tests from <= at <= to.
  lines->push_back(TabLine{at, {TabExtent{std::fmin(from, to), std::fmax(from, to)}}});
}

void mergeNearLines(std::vector<TabLine>* lines) {
  std::vector<TabLine> merged;
  for (TabLine& line : *lines) {
    // Measures from the position of the line kept, not from the last one merged: of 100, 104 and
    // 108 the second joins the first, and the third, 8 away, starts a new line.
    if (!merged.empty() && nearDistance(merged.back().at, line.at) <= kNearLines) {
      auto& extents = merged.back().extents;
      // The extents stay separate, so the merged line still reaches just where its parts did.
      extents.insert(extents.end(), line.extents.begin(), line.extents.end());
    } else {
      merged.push_back(std::move(line));
    }
  }
  *lines = std::move(merged);
}

// Must run after lines are added out of order and before a grid is built: merging looks at
// neighbours, and the grid takes a column line's index as its column number.
void sortTableLines(TableInfo* info) {
  std::stable_sort(info->columnLines.begin(), info->columnLines.end(),
                   [](const TabLine& a, const TabLine& b) { return a.at < b.at; });
  mergeNearLines(&info->columnLines);
  std::stable_sort(info->rowLines.begin(), info->rowLines.end(),
                   [](const TabLine& a, const TabLine& b) { return a.at > b.at; });
  mergeNearLines(&info->rowLines);
}

int ruledTableLines(TableInfo* info, float share) {
  ProgBar* progress = trvGetProgress();
  const float fifth = share / 5;
  int rc = 0;
  VisObj* first = fpPageGetVisList(info->page->pdfPage, &rc);
  for (VisObj* node = first; node; node = node->next) {
    trvWorkAdd(1);
    if (node->kind != kVisPath || !painted(node)) continue;
    // A fresh walk per path keeps the points of one from being joined to the next.
    RuleWalk walk = {info, {}};
    fpPathEnumerate(node, &kRuleCallbacks, &walk);
    // The last subpath may have no move or close after it, so its points are still waiting here.
    flush(&walk);
  }
  trvProgressAdvance(progress, 3 * fifth);
  sortTableLines(info);
  trvProgressAdvance(progress, 2 * fifth);
  return info->columnLines.empty() && info->rowLines.empty() ? 0 : 1;
}
