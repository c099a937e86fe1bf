// Which dividers stay, and whether one lies between two places.
#include <cmath>

#include "analysis/dividers/dividers.h"
#include "analysis/layout/layout_page.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"

namespace {

constexpr float kAlign = 10;
constexpr float kSameEnd = 2;

bool near(const FPPoint& p, const FPPoint& q) { return std::fabs(p.x - q.x) <= kSameEnd && std::fabs(p.y - q.y) <= kSameEnd; }

bool shareEnd(const Divider* d, const Divider* e) {
  return near(d->a, e->a) || near(d->a, e->b) || near(d->b, e->a) || near(d->b, e->b);
}

bool within(float a, float b, float c, float d) {
  // The spread of all four values decides, not the distance of neighbours: 100, 104, 108 and 112
  // fail with a spread of 12.
  const float low = std::fmin(std::fmin(a, b), std::fmin(c, d)), high = std::fmax(std::fmax(a, b), std::fmax(c, d));
  return high - low <= kAlign;
}

bool collinear(const Divider* d, const Divider* e) {
  return within(d->a.x, d->b.x, e->a.x, e->b.x) || within(d->a.y, d->b.y, e->a.y, e->b.y);
}

bool isVertical(const Divider* d) { return std::fabs(d->a.x - d->b.x) < std::fabs(d->a.y - d->b.y); }

bool between(float v, float low, float high) { return v >= std::fmin(low, high) && v <= std::fmax(low, high); }

}  // namespace

// Both dividers of a corner are marked, and unlinking waits until all pairs are compared, so a
// frame side still counts at its second corner. Sides from (100, 700) to (100, 500) and to (300,
// 700) share an end but spread 200 both ways, so both go; two pieces of one straight rule stay.
void dividersPrune(TRVPage* page) {
  for (Divider* d = page->dividers; d; d = d->next)
    for (Divider* e = d->next; e; e = e->next) {
      trvWorkAdd(1);
      if (shareEnd(d, e) && !collinear(d, e)) d->pruned = e->pruned = 1;
    }
  for (Divider** at = &page->dividers; *at;) {
    // The record is only unlinked, as its memory belongs to the word chain.
    if ((*at)->pruned) *at = (*at)->next;
    else at = &(*at)->next;
  }
}

int verticalRuleBetween(const TRVPage* page, const FPPoint* p, const FPPoint* q) {
  for (const Divider* d = page->dividers; d; d = d->next) {
    if (!isVertical(d)) continue;
    // The rule's x is taken from its upper end. A point exactly on it is on neither side, so the
    // rule still counts as between.
    const bool bothLeft = p->x < d->a.x && q->x < d->a.x, bothRight = p->x > d->a.x && q->x > d->a.x;
    // Both points must lie within the rule's height: one from y 700 to 100 does not divide points
    // at y 500 and 50.
    if (!bothLeft && !bothRight && between(p->y, d->b.y, d->a.y) && between(q->y, d->b.y, d->a.y)) return 1;
  }
  return 0;
}

int horizontalRuleBetween(const TRVPage* page, const FPPoint* p, const FPPoint* q) {
  for (const Divider* d = page->dividers; d; d = d->next) {
    if (isVertical(d)) continue;
    const bool bothBelow = p->y < d->a.y && q->y < d->a.y, bothAbove = p->y > d->a.y && q->y > d->a.y;
    if (!bothBelow && !bothAbove && between(p->x, d->a.x, d->b.x) && between(q->x, d->a.x, d->b.x)) return 1;
  }
  return 0;
}

int rectsDividedByRule(const FPRect* a, const TRVPage* page, const FPRect* b) {
  // Only the centres are tested below, so a box that a rule cuts through counts by the side its
  // centre is on.
  if (!page->dividers) return 0;
  FPPoint p, q;
  fpRectCentre(&p, a);
  fpRectCentre(&q, b);
  return verticalRuleBetween(page, &p, &q) || horizontalRuleBetween(page, &p, &q);
}
