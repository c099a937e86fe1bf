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

struct RuleWalk {
  TableInfo* info;
  FPPoint current;  // upright
  FPPoint start;    // of the subpath
};

bool spanMeets(float a0, float a1, float b0, float b1) { return std::fmin(a0, a1) <= b1 && std::fmax(a0, a1) >= b0; }

// A straight piece from a to b, or a thin rectangle given by its box.
void addRule(TableInfo* info, float left, float bottom, float right, float top, bool rectangle) {
  const FPRect& box = info->box;
  const float width = right - left, height = top - bottom;
  if (width > kThinWidth && height < kThinHeight) {
    const float y = rectangle ? (top + bottom) / 2 : bottom;
    if (y >= box.bottom && y <= box.top && spanMeets(left, right, box.left, box.right))
      addLineToTabInfo(&info->rowLines, y, left, right);
  } else if (width <= kThinWidth) {
    if (left >= box.left && left <= box.right && spanMeets(bottom, top, box.bottom, box.top))
      addLineToTabInfo(&info->columnLines, left, bottom, top);
  }
}

void addSegment(RuleWalk* walk, const FPPoint& to) {
  const FPPoint& from = walk->current;
  addRule(walk->info, std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fmax(from.x, to.x),
          std::fmax(from.y, to.y), false);
  walk->current = to;
}

RuleWalk* of(void* user) { return static_cast<RuleWalk*>(user); }

FPPoint upright(RuleWalk* walk, const FPPoint* p) {
  FPPoint q = *p;
  quadSpacePointToUpright(walk->info->page->quadSpace, &q);
  return q;
}

int onMove(const FPPoint* p, void* user) {
  of(user)->current = of(user)->start = upright(of(user), p);
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  addSegment(of(user), upright(of(user), p));
  return 1;
}

int onCurve(const FPPoint*, const FPPoint*, const FPPoint* end, void* user) { return onMove(end, user); }
int onCurveShort(const FPPoint*, const FPPoint* end, void* user) { return onMove(end, user); }
int onTwoPoint(const FPPoint*, const FPPoint* end, void* user) { return onMove(end, user); }

int onRectangle(const FPPoint* corner, const FPPoint* opposite, void* user) {
  RuleWalk* walk = of(user);
  FPRect r = {corner->y, corner->x, corner->y, corner->x};
  fpRectAddPoint(opposite, &r);
  quadSpaceRectToUpright(walk->info->page->quadSpace, &r);
  addRule(walk->info, r.left, r.bottom, r.right, r.top, true);
  walk->current = walk->start = upright(walk, corner);
  return 1;
}

int onClose(void* user) {
  addSegment(of(user), of(user)->start);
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
  lines->push_back(TabLine{at, {TabExtent{std::fmin(from, to), std::fmax(from, to)}}});
}

void mergeNearLines(std::vector<TabLine>* lines) {
  std::vector<TabLine> merged;
  for (TabLine& line : *lines) {
    if (!merged.empty() && nearDistance(merged.back().at, line.at) <= kNearLines) {
      auto& extents = merged.back().extents;
      extents.insert(extents.end(), line.extents.begin(), line.extents.end());
    } else {
      merged.push_back(std::move(line));
    }
  }
  *lines = std::move(merged);
}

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
    RuleWalk walk = {info, {0, 0}, {0, 0}};
    fpPathEnumerate(node, &kRuleCallbacks, &walk);
  }
  trvProgressAdvance(progress, 3 * fifth);
  sortTableLines(info);
  trvProgressAdvance(progress, 2 * fifth);
  return info->columnLines.empty() && info->rowLines.empty() ? 0 : 1;
}
