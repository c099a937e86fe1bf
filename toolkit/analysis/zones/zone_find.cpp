// Which zone holds a rectangle.
#include <cmath>
#include <vector>

#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "analysis/zones/zone_index.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

// Edges of a matching zone lie within this share of the rectangle's size.
constexpr float kMatchShare = 0.04f;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

int rectInZone(const FPRect* r, const FPRect* zone, float percent) {
  FPRect common;
  if (!fpRectIntersect(&common, r, zone)) return 0;
  // `percent` plays no part here. A rectangle 10 high needs more than 5 of its height inside: 6
  // passes, exactly 5 does not.
  if (r->left >= zone->left && r->right <= zone->right) return common.top - common.bottom > (r->top - r->bottom) / 2;
  const float area = fpRectArea(r);
  // A rectangle of no area that sticks out sideways is in no zone. At 90 percent, an area of 200
  // needs more than 180 inside.
  return area > 0 && fpRectArea(&common) > percent / 100 * area ? 1 : 0;
}

int zoneForRect(TRVPage* page, const FPRect* r) {
  const float pageArea = fpRectArea(&page->pageBox);
  const PageZone* best = nullptr;
  float bestArea = 0;
  auto consider = [&](const PageZone* zone) {
    if (!fpRectOverlap(r, &zone->rect) || !rectInZone(r, &zone->rect, 90)) return;
    const float area = fpRectArea(&zone->rect);
    // The strict comparison keeps the earlier of two zones of equal area, so the result depends on
    // list order. Zones as large as the page box are passed over, and if nothing else holds the
    // rectangle the answer falls back to 0.
    if (area < pageArea && (!best || area < bestArea)) {
      best = zone;
      bestArea = area;
    }
  };
  // The zones that may hold it, in the list's order, so that of two of one
  // area the same one wins.
  if (const std::vector<PageZone*>* candidates = zoneIndexCandidates(page, r)) {
    for (const PageZone* zone : *candidates) consider(zone);
  } else {
    for (const PageZone* zone = page->zones; zone; zone = zone->next) consider(zone);
  }
  return best ? best->id : 0;
}

PageZone* zoneMatching(TRVPage* page, const FPRect* r, int skipPageZone) {
  // The tolerances come from `r`, not from the zone: for `r` 100 wide and 50 high, the left and
  // right edges may be off by 4, the top and bottom by 2. Swapping the two rectangles can
  // therefore change the answer.
  const float dy = kMatchShare * (r->top - r->bottom), dx = kMatchShare * (r->right - r->left);
  for (PageZone* zone = page->zones; zone; zone = zone->next) {
    if (skipPageZone && zone->id == 0) continue;
    const FPRect& z = zone->rect;
    if (fpRectOverlap(r, &z) && near(z.top, r->top, dy) && near(z.bottom, r->bottom, dy) &&
        near(z.left, r->left, dx) && near(z.right, r->right, dx))
      return zone;
  }
  return nullptr;
}

int zoneMatchingRect(TRVPage* page, const FPRect* r) {
  const PageZone* zone = zoneMatching(page, r, 0);
  return zone ? zone->id : -1;
}

PageZone* zoneCrossedBy(TRVPage* page, const FPRect* r) {
  auto crossed = [r](const PageZone* zone) {
    if (!(zone->flags & kZoneSynthetic) || (zone->flags & kZoneTable) || !fpRectOverlap(r, &zone->rect)) return false;
    const FPRect& z = zone->rect;
    // Crossing is judged sideways only: `r` sticks out on one side and stops short of the other.
    // For a zone from 100 to 200, `r` from 80 to 150 crosses it. From 120 to 180 (inside) or 80 to
    // 220 (around) it does not, nor from 100 to 250, where the left edges are equal.
    return (r->left < z.left && r->right < z.right) || (r->left > z.left && r->right > z.right);
  };
  // The first in the list's order, as the walk of the list finds it.
  if (const std::vector<PageZone*>* candidates = zoneIndexCandidates(page, r)) {
    for (PageZone* zone : *candidates)
      if (crossed(zone)) return zone;
    // Candidates from the index settle the matter, so the whole list is not walked after them.
    return nullptr;
  }
  for (PageZone* zone = page->zones; zone; zone = zone->next)
    if (crossed(zone)) return zone;
  return nullptr;
}

int zoneCrossedByRect(TRVPage* page, const FPRect* r) {
  const PageZone* zone = zoneCrossedBy(page, r);
  // None is -1 because 0 is a valid zone id.
  return zone ? zone->id : -1;
}
