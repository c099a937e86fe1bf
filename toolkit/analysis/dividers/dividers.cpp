// Dividers from a page's stroked paths: long thin lines and rectangles
// become rules, drawn frames become synthetic zones.
#include <cmath>
#include <cstring>

#include "analysis/dividers/dividers.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/path_op.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/path_walk.h"

namespace {

constexpr int kMaxPoints = 199;
constexpr float kAlign = 10;          // coordinates that agree
constexpr float kMinRuleHeight = 72;  // a vertical rule is taller
constexpr float kMinRuleWidth = 210;  // a horizontal rule is wider
constexpr float kThinBox = 3.5f;      // a rectangle this thin is a rule
constexpr float kThinRect = 1;        // a rectangle operator this thin is a rule
constexpr float kSameEnd = 2;

// The points of the subpath being read, in path coordinates until flush turns them upright. A move
// is held in current with pending set, and becomes a point only when a line follows. The first
// error stays in rc.
struct Polyline {
  TRVPage* page;
  FPPoint points[kMaxPoints];
  int count;
  bool pending;
  FPPoint current;
  int rc;
};

bool close(float a, float b, float d) { return std::fabs(a - b) <= d; }

bool sameEnds(const Divider* d, const FPPoint& a, const FPPoint& b) {
  return close(d->a.x, a.x, kSameEnd) && close(d->a.y, a.y, kSameEnd) && close(d->b.x, b.x, kSameEnd) &&
         close(d->b.y, b.y, kSameEnd);
}

// Adds a rule unless its zone option is off or the same rule is already there; both cases return
// 0, like success.
int addDivider(TRVPage* page, FPPoint a, FPPoint b, bool vertical) {
  const uint8_t option = vertical ? kZoneOptionVertical : kZoneOptionHorizontal;
  if (!(page->doc->zoneOptions & option)) return 0;
  // The ends are put in order, top or left first, before the search for duplicates, which compares
  // a with a and b with b. The same line drawn in the other direction is therefore found too.
  if (vertical ? a.y < b.y : a.x > b.x) std::swap(a, b);
  for (const Divider* d = page->dividers; d; d = d->next)
    if (sameEnds(d, a, b)) return 0;
  // The record comes from the page's word chain and is not freed singly.
  auto* divider = static_cast<Divider*>(trvChainAllocr(page->wordChain, sizeof(Divider)));
  if (!divider) return trvGetError();
  *divider = {a, b, 0, page->dividers};
  page->dividers = divider;
  return 0;
}

// The ends may be up to 10 out of line. From (100, 700) to (103, 600) is a vertical rule, as 100
// is more than 72; a line of the same length across the page is too short for a horizontal one.
int twoPointRule(TRVPage* page, const FPPoint& p, const FPPoint& q) {
  if (close(p.x, q.x, kAlign) && !close(p.y, q.y, kAlign) && std::fabs(p.y - q.y) > kMinRuleHeight)
    return addDivider(page, p, q, true);
  if (close(p.y, q.y, kAlign) && !close(p.x, q.x, kAlign) && std::fabs(p.x - q.x) > kMinRuleWidth)
    return addDivider(page, p, q, false);
  return 0;
}

// Four corners are tested, starting with either an upright or a level side; a fifth point is not
// looked at. (100, 700), (103, 500), (300, 502), (298, 698) passes, each pair agreeing within 10.
bool axisRectangle(const FPPoint* p) {
  const bool upFirst = close(p[0].x, p[1].x, kAlign) && close(p[1].y, p[2].y, kAlign) &&
                       close(p[2].x, p[3].x, kAlign) && close(p[3].y, p[0].y, kAlign);
  const bool acrossFirst = close(p[0].y, p[1].y, kAlign) && close(p[1].x, p[2].x, kAlign) &&
                           close(p[2].y, p[3].y, kAlign) && close(p[3].x, p[0].x, kAlign);
  return upFirst || acrossFirst;
}

int boxRule(TRVPage* page, const FPPoint* p) {
  FPRect r = {p[0].y, p[0].x, p[0].y, p[0].x};
  for (int i = 1; i < 4; ++i) fpRectAddPoint(&p[i], &r);
  const float width = r.right - r.left, height = r.top - r.bottom;
  int rc = 0;
  // A thin box becomes one rule along its left or top edge: 2 wide and 100 high gives a vertical
  // rule at its left.
  if (width < kThinBox && height > kMinRuleHeight) rc = addDivider(page, {r.left, r.top}, {r.left, r.bottom}, true);
  else if (height < kThinBox && width > kMinRuleWidth) rc = addDivider(page, {r.left, r.top}, {r.right, r.top}, false);
  // A thin box that gave a rule can become a zone as well, given the box option and an overlap
  // with the analysis box.
  if (rc == 0 && fpRectOverlap(&r, &page->analysisBox) && (page->doc->zoneOptions & kZoneOptionBoxes))
    if (!syntheticZoneAdd(page, &r, kZoneSynthetic)) rc = trvGetError();
  return rc;
}

void flush(Polyline* line) {
  FPPoint* p = line->points;
  // The points are converted in place, so the count must be reset below or a second flush would
  // convert them again.
  for (int i = 0; i < line->count; ++i) quadSpacePointToUpright(line->page->quadSpace, &p[i]);
  if (line->rc == 0 && line->count == 2) line->rc = twoPointRule(line->page, p[0], p[1]);
  // A closed frame has four points when the close operator ends it and five when its last line
  // returns to the start.
  if (line->rc == 0 && (line->count == 4 || line->count == 5) && axisRectangle(p)) line->rc = boxRule(line->page, p);
  line->count = 0;
}

void push(Polyline* line, const FPPoint& p) {
  // Points past 199 are dropped while the count stays at 199, so a long path matches none of the
  // shapes in flush.
  if (line->count < kMaxPoints) line->points[line->count++] = p;
  line->current = p;
}

Polyline* of(void* user) { return static_cast<Polyline*>(user); }

int onMove(const FPPoint* p, void* user) {
  flush(of(user));
  // The flush above must come first, as it ends the previous subpath. The new start is only noted,
  // so moves without lines leave no points.
  of(user)->current = *p;
  of(user)->pending = true;
  return of(user)->rc == 0;
}

int onLine(const FPPoint* p, void* user) {
  Polyline* line = of(user);
  // The start point is stored with the first line after a move; if a curve came between, current
  // is already the curve's end.
  if (line->pending) push(line, line->current);
  line->pending = false;
  push(line, *p);
  return 1;
}

int onCurve(const FPPoint*, const FPPoint*, const FPPoint* end, void* user) {
  of(user)->current = *end;
  return 1;
}

int onCurveShort(const FPPoint*, const FPPoint* end, void* user) {
  of(user)->current = *end;
  return 1;
}

int onRectangle(const FPPoint* corner, const FPPoint* opposite, void* user) {
  Polyline* line = of(user);
  // An unfinished subpath is settled first, so that its points do not mix with the five corners.
  flush(line);
  const FPPoint corners[] = {*corner, {opposite->x, corner->y}, *opposite, {corner->x, opposite->y}, *corner};
  for (const FPPoint& p : corners) push(line, p);
  flush(line);
  FPRect r = {corner->y, corner->x, corner->y, corner->x};
  fpRectAddPoint(opposite, &r);
  quadSpaceRectToUpright(line->page->quadSpace, &r);
  const float width = r.right - r.left, height = r.top - r.bottom;
  // A rule that boxRule has already made from this rectangle has the same ends, and addDivider
  // drops the repeat.
  if (line->rc == 0 && width < kThinRect && height > kMinRuleHeight)
    line->rc = addDivider(line->page, {r.left, r.top}, {r.left, r.bottom}, true);
  if (line->rc == 0 && height < kThinRect && width > kMinRuleWidth)
    line->rc = addDivider(line->page, {r.left, r.top}, {r.right, r.top}, false);
  return line->rc == 0;
}

// The segment is only stored here; the next flush, at the latest the one in dividersFromPath,
// judges it.
int onTwoPoint(const FPPoint* p, const FPPoint* q, void* user) { return onMove(p, user) && onLine(q, user); }

int onClose(void* user) {
  flush(of(user));
  return of(user)->rc == 0;
}

const FPPathCallbacks kCallbacks = {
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

bool stroked(const VisObj* path) {
  switch (fpVisPath(path)->paintCode) {
    case kPaintStroke:
    case kPaintFillStroke:
    case kPaintEOFillStroke:
    case kPaintGradientFillStroke:
    case kPaintGradientEOFillStroke: return true;
    default: return false;
  }
}

}  // namespace

int dividersFromPath(TRVPage* page, VisObj* path) {
  // Without a word chain there is nowhere to allocate the records, so the path is skipped without
  // an error.
  if (!stroked(path) || !page->wordChain) return 0;
  Polyline line = {};
  line.page = page;
  fpPathEnumerate(path, &kCallbacks, &line);
  // A last subpath that was not closed is still waiting in the points and would be lost without
  // this.
  flush(&line);
  return line.rc;
}
