// The grid over a page's zones: each zone listed in the cells its
// rectangle covers, zones that cover much of the grid (the page's own
// zone) in a list every search takes.
#include "analysis/zones/zone_index.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"

// Pages with fewer zones are searched by their lists.
constexpr std::size_t kLeastIndexedZones = 32;
constexpr int kMaxGridSide = 256;

struct ZoneIndex {
  // Stale after a change of the zone list (its zones may be gone): searches
  // walk the list until they have cost as much as making the index again,
  // so that changes between searches (a zone removed after each look) never
  // make it over and over.
  bool stale = false;
  std::size_t walks = 0;
  FPRect bounds;
  int columns = 1, rows = 1;
  std::vector<PageZone*> zones;         // the list's order
  std::vector<std::vector<int32_t>> cells;    // positions in `zones`, by cell
  std::vector<int32_t> wide;                  // positions searched always
  std::unordered_map<int, PageZone*> byId;    // the first zone of each id
  std::vector<uint32_t> seen;                 // the search that last took each zone
  uint32_t search = 0;
  std::vector<int32_t> taken;                 // a search's positions
  std::vector<PageZone*> found;         // a search's zones
};

namespace {

bool finite(const FPRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}

// The cells a rectangle's x (or y) range covers, clamped to the grid.
void cellRange(float low, float high, float origin, float extent, int count, int* first, int* last) {
  const double step = extent > 0 ? double{extent} / count : 1;
  *first = static_cast<int>(std::clamp(std::floor((double{low} - origin) / step), 0.0, double(count - 1)));
  *last = static_cast<int>(std::clamp(std::floor((double{high} - origin) / step), 0.0, double(count - 1)));
}

struct CellSpan {
  int x0, x1, y0, y1;
};

CellSpan spanOf(const ZoneIndex& index, const FPRect& r) {
  CellSpan span{};
  const FPRect& b = index.bounds;
  cellRange(r.left, r.right, b.left, b.right - b.left, index.columns, &span.x0, &span.x1);
  cellRange(r.bottom, r.top, b.bottom, b.top - b.bottom, index.rows, &span.y0, &span.y1);
  return span;
}

bool overlapsBounds(const ZoneIndex& index, const FPRect& r) {
  const FPRect& b = index.bounds;
  return r.left <= b.right && r.right >= b.left && r.bottom <= b.top && r.top >= b.bottom;
}

ZoneIndex* build(const TRVPage* page) {
  auto* index = new ZoneIndex;
  bool any = false;
  for (PageZone* zone = page->zones; zone; zone = zone->next) {
    trvWorkAdd(1);
    index->byId.emplace(zone->id, zone);
    index->zones.push_back(zone);
    if (!finite(zone->rect)) continue;
    if (!any) index->bounds = zone->rect;
    else fpRectUnion(&index->bounds, &index->bounds, &zone->rect);
    any = true;
  }
  const auto side = static_cast<int>(std::sqrt(static_cast<double>(index->zones.size())));
  index->columns = index->rows = std::clamp(side, 1, kMaxGridSide);
  index->cells.resize(static_cast<std::size_t>(index->columns) * static_cast<std::size_t>(index->rows));
  index->seen.assign(index->zones.size(), 0);
  const long wideCells = static_cast<long>(index->cells.size()) / 4 + 1;
  for (std::size_t at = 0; at < index->zones.size(); ++at) {
    const FPRect& r = index->zones[at]->rect;
    const CellSpan span = any && finite(r) ? spanOf(*index, r) : CellSpan{};
    const long covered = long{span.x1 - span.x0 + 1} * long{span.y1 - span.y0 + 1};
    if (!any || !finite(r) || covered > wideCells) {
      index->wide.push_back(static_cast<int32_t>(at));
      continue;
    }
    for (int y = span.y0; y <= span.y1; ++y)
      for (int x = span.x0; x <= span.x1; ++x)
        index->cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(index->columns) + static_cast<std::size_t>(x)]
            .push_back(static_cast<int32_t>(at));
  }
  return index;
}

bool fewZones(const TRVPage* page) {
  std::size_t count = 0;
  for (const PageZone* zone = page->zones; zone && count < kLeastIndexedZones; zone = zone->next) ++count;
  return count < kLeastIndexedZones;
}

// The page's index, made when missing, or made again when stale searches
// have walked the list as many times as a quarter of its zones; null for a
// page of few zones, for a stale index not yet due, or when memory runs out.
ZoneIndex* indexOf(TRVPage* page) {
  ZoneIndex* index = page->zoneIndex;
  if (index && !index->stale) return index;
  if (index && ++index->walks < index->zones.size() / 4) return nullptr;
  delete index;
  page->zoneIndex = nullptr;
  if (fewZones(page)) return nullptr;
  try {
    page->zoneIndex = build(page);
  } catch (const std::bad_alloc&) {
    page->zoneIndex = nullptr;
  }
  return page->zoneIndex;
}

void take(ZoneIndex* index, int32_t at) {
  if (index->seen[static_cast<std::size_t>(at)] == index->search) return;
  index->seen[static_cast<std::size_t>(at)] = index->search;
  index->taken.push_back(at);
}

}  // namespace

const std::vector<PageZone*>* zoneIndexCandidates(TRVPage* page, const FPRect* r) {
  ZoneIndex* index = indexOf(page);
  if (!index) return nullptr;
  if (!finite(*r)) return &index->zones;
  if (++index->search == 0) {
    std::fill(index->seen.begin(), index->seen.end(), 0);
    index->search = 1;
  }
  index->taken.clear();
  try {
    for (int32_t at : index->wide) take(index, at);
    if (overlapsBounds(*index, *r)) {
      const CellSpan span = spanOf(*index, *r);
      for (int y = span.y0; y <= span.y1; ++y)
        for (int x = span.x0; x <= span.x1; ++x)
          for (int32_t at :
               index->cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(index->columns) + static_cast<std::size_t>(x)])
            take(index, at);
    }
    trvWorkAdd(index->taken.size() + 1);
    std::sort(index->taken.begin(), index->taken.end());
    index->found.clear();
    for (int32_t at : index->taken) index->found.push_back(index->zones[static_cast<std::size_t>(at)]);
  } catch (const std::bad_alloc&) {
    return &index->zones;
  }
  return &index->found;
}

bool zoneIndexFind(TRVPage* page, int id, PageZone** zone) {
  ZoneIndex* index = indexOf(page);
  if (!index) return false;
  const auto found = index->byId.find(id);
  *zone = found == index->byId.end() ? nullptr : found->second;
  return true;
}

void zoneIndexChanged(TRVPage* page) {
  if (!page->zoneIndex) return;
  page->zoneIndex->stale = true;
  page->zoneIndex->walks = 0;
}

void zoneIndexForget(TRVPage* page) {
  delete page->zoneIndex;
  page->zoneIndex = nullptr;
}
