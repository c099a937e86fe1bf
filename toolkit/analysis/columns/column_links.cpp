// Linking galleys down a column and on to the next column.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/chains/galley_chains.h"
#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

constexpr float kInitialGap = 2.7f;
constexpr float kBandGrowth = 0.1f;
constexpr float kSizeSlack = 2;
constexpr int kFarApart = 30;

float centreX(const FPRect& r) { return (r.left + r.right) / 2; }

bool absorbedFirst(const DItem* galley) {
  const LayoutLine* first = galleyFirstLine(galley);
  return !first || (first->flags & kLineAbsorbed);
}

// The y of the lower left corner of the galley's first line, upright.
float firstLineFoot(const DItem* galley) { return lineReadingBox(galleyFirstLine(galley)).bottom; }

// I stands between A and B in the gap: a break-out box, or the caption of
// a picture lying in the gap.
bool gapAccepted(TRVPage* page, DItem* a, DItem* b, DItem* between) {
  if (between->role == dItemRoleByName("BreakOut")) return true;
  const FPRect ra = readingRect(a), rb = readingRect(b);
  const float w = ra.right - ra.left, h = ra.bottom - rb.top;
  FPRect band = {ra.bottom + kBandGrowth / 2 * h, ra.left - kBandGrowth / 2 * w, rb.top - kBandGrowth / 2 * h,
                 ra.right + kBandGrowth / 2 * w};
  for (DItem* picture = page->pictures; picture; picture = picture->next) {
    const FPRect r = readingRect(picture);
    if (r.top <= band.top && r.bottom >= band.bottom && r.left >= band.left && r.right <= band.right &&
        pictureHasCaption(picture, between))
      return true;
  }
  return false;
}

// Step 8: a gap taller than a line is crossed only over a break-out box or
// the caption of a picture in the gap.
bool gapCrossed(TRVPage* page, DItem* a, DItem* b) {
  FPRect last;
  lineLevelBox(galleyLastLine(a), &last);
  const float h = last.top - last.bottom;
  const LayoutLine* bFirst = galleyFirstLine(b);
  const float allowed = bFirst->flags & kLineLargeInitial ? kInitialGap * h : h;
  if (readingRect(a).bottom - readingRect(b).top <= allowed) return true;
  int count = 0;
  GalleyArray line(galleysOnVerticalLine(page, centreX(a->rect), a->zone, &count));
  DItem** items = line.get();
  const auto at = std::find(items, items + count, a) - items;
  if (!items || at >= count - 1) return false;
  return at + 2 < count && items[at + 1] != b && items[at + 2] == b && gapAccepted(page, a, b, items[at + 1]);
}

bool fontsAgree(DItem* a, DItem* b, int overlap) {
  char fontA[kLineFontNameSize], fontB[kLineFontNameSize];
  float sizeA = 0, sizeB = 0;
  galleyGetMainFont(a, fontA, &sizeA);
  galleyGetMainFont(b, fontB, &sizeB);
  return trvFontNameEqual(fontA, fontB) == 0 && (overlap == 3 || std::fabs(sizeA - sizeB) <= kSizeSlack);
}

bool sortedByFoot(const DItem* a, const DItem* b) { return firstLineFoot(a) > firstLineFoot(b); }

// The galleys a vertical line at `x` crosses among `candidates` (the
// galleys of one zone, or of the page in one column, whose first line is
// not absorbed), lowest first line last.
std::vector<DItem*> crossedGalleys(const std::vector<DItem*>& candidates, float x, bool oneColumn) {
  std::vector<DItem*> found;
  for (DItem* galley : candidates)
    if (oneColumn || (galley->rect.left <= x && galley->rect.right >= x)) found.push_back(galley);
  std::stable_sort(found.begin(), found.end(), sortedByFoot);
  return found;
}

// The galleys a vertical line may cross, by zone (all in zone 0's place
// when the page is one column), in the page's order. A vertical line is
// looked for from every galley: grouped once, a page whose table box made
// thousands of zones of a galley each costs a walk of the galleys.
using ZoneCandidates = std::unordered_map<int, std::vector<DItem*>>;

ZoneCandidates lineCandidates(const TRVPage* page, bool oneColumn) {
  ZoneCandidates byZone;
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i)
    if (!absorbedFirst(info->items[i])) byZone[oneColumn ? 0 : info->items[i]->zone].push_back(info->items[i]);
  return byZone;
}

// Links from R down its vertical line: each galley that continues the last.
void followColumn(const ZoneCandidates& candidates, DItem* r, int fontCheck, bool oneColumn) {
  const auto zone = candidates.find(oneColumn ? 0 : r->zone);
  if (zone == candidates.end()) return;
  const std::vector<DItem*> line = crossedGalleys(zone->second, centreX(r->rect), oneColumn);
  DItem* const* items = line.data();
  const auto count = static_cast<std::ptrdiff_t>(line.size());
  const auto start = std::find(items, items + count, r) - items;
  for (auto i = start + 1; start < count && i < count; ++i) {
    trvWorkAdd(1);
    DItem* g = items[i];
    if (g->galley.chainPrev) return;
    if (readingRect(g).top > readingRect(r).top || !columnContinues(r, g, fontCheck) || chainSkipsOver(r, g)) continue;
    if (!linkGalleys(r, g)) return;
    r = g;
  }
}

}  // namespace

DItem** galleysOnVerticalLine(TRVPage* page, float x, int zone, int* count) {
  *count = 0;
  const GalleyInfo* info = page->galleys;
  const bool oneColumn = columnStats(page) != 0;
  std::vector<DItem*> candidates;
  for (int i = 0; i < info->count; ++i)
    if (!absorbedFirst(info->items[i]) && (oneColumn || info->items[i]->zone == zone)) candidates.push_back(info->items[i]);
  const std::vector<DItem*> found = crossedGalleys(candidates, x, oneColumn);
  auto* items = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * (found.size() + 1), "No memory for VLine"));
  if (!items) return nullptr;
  std::copy(found.begin(), found.end(), items);
  *count = static_cast<int>(found.size());
  return items;
}

int columnContinues(DItem* a, DItem* b, int fontCheck) {
  TRVPage* page = a->owner;
  const uint32_t flags = page->doc->flags;
  if (a->zone != b->zone || a->galley.ownerTable != b->galley.ownerTable ||
      ((a->flags | b->flags) & kItemNeverChained) || absorbedFirst(a) || absorbedFirst(b) ||
      readingRect(a).top < readingRect(b).top)
    return 0;
  if (a->galley.order > 0 && a->galley.order == b->galley.order) return 1;
  if (galleyAllBlank(a)) return 0;
  if (!((!(flags & kDocArticleSorting) || galleyIsBody(b)) && roleIsMergeable(a->role) && roleIsMergeable(b->role)))
    return 0;
  const int g = galleyLinesOverlap(a, b);
  if (g == 2 || g == 4) return 0;
  const FPRect ra = readingRect(a), rb = readingRect(b);
  const bool centred = (centreX(ra) > rb.left && centreX(ra) < rb.right) || (centreX(rb) > ra.left && centreX(rb) < ra.right);
  if (!centred) return 0;
  if ((flags & kDocLayout) && std::strcmp(galleyLastLine(a)->currentFont, galleyFirstLine(b)->startFont) != 0) return 0;
  if ((flags & (kDocLayout | kDocArticleSorting)) && !gapCrossed(page, a, b)) return 0;
  if (fontCheck && !(galleyIsBody(a) && galleyIsBody(b))) return 0;
  if (fontCheck && !fontsAgree(a, b, g)) return 0;
  return galleyDistanceRatio(a, b) > kFarApart ? 0 : 1;
}

int linkColumnFlow(TRVPage* page) {
  const uint32_t flags = page->doc->flags;
  if (flags & kDocNoSorting) return 0;
  const ObstacleScope obstacles(page);
  const GalleyInfo* info = page->galleys;
  const bool oneColumn = columnStats(page) != 0;
  if (!oneColumn && !(flags & kDocArticleSorting))
    for (int i = 0; i + 1 < info->count; ++i) {
      DItem* a = info->items[i];
      DItem* b = info->items[i + 1];
      if (!a->galley.chainNext && !b->galley.chainPrev && columnContinues(a, b, 0) && !chainSkipsOver(a, b))
        linkGalleys(a, b);
    }
  trvClearError();
  try {
    const ZoneCandidates candidates = lineCandidates(page, oneColumn);
    for (int i = 0; i < info->count; ++i) {
      DItem* r = info->items[i];
      if (r->galley.chainNext || absorbedFirst(r)) continue;
      followColumn(candidates, r, oneColumn ? 0 : 1, oneColumn);
      if (trvGetError() == kErrOutOfMemory) return kErrOutOfMemory;
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "No memory for VLine");
  }
  return 0;
}
