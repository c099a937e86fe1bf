// The page's galleys in the order the application reads them: down a
// column, then column by column from the left. A galley comes before
// another in its column (their lines touch, either one's centre lies within
// the other's width, or they share a quarter of the narrower's width) when
// it is higher, and before one beside it
// (sharing most of their heights) when it lies further left; the galleys are then
// taken in that order, the leftmost first where it leaves a choice. Taken
// pair by pair the rule is no order (a title above a wide byline above a
// narrow heading beside the title would go round in a circle), so it is
// never handed to a sort.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/tables/table.h"
#include "analysis/words/reading_angle.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect_overlap.h"

namespace {

// A galley with its rectangle as the page's text direction sees it.
struct Placed {
  DItem* galley;
  FPRect r;
};

bool centreWithin(const FPRect& a, const FPRect& b) {
  const float centre = (a.left + a.right) / 2;
  return centre > b.left && centre < b.right;
}

// Galleys sharing this share of the narrower one's width are in one column.
constexpr float kColumnShare = 0.25f;

bool shareWidth(const FPRect& a, const FPRect& b) {
  const float shared = std::fmin(a.right, b.right) - std::fmax(a.left, b.left);
  const float narrower = std::fmin(a.right - a.left, b.right - b.left);
  return shared > kColumnShare * narrower;
}

bool inOneColumn(const Placed& a, const Placed& b) {
  const int lines = galleyLinesOverlap(a.galley, b.galley);
  return lines == 3 || (lines != 4 && (centreWithin(a.r, b.r) || centreWithin(b.r, a.r) || shareWidth(a.r, b.r)));
}

// Side by side: they share more than half the lower one's height.
bool side(const FPRect& a, const FPRect& b) {
  float percent = 0;
  return fpRectVertOverlap(&a, &b, &percent) && percent > 50;
}

// 1 when `a` is read before `b`. Galleys whose boxes cross without sharing
// a line or much height are read from the top.
bool readBefore(const Placed& a, const Placed& b) {
  if (inOneColumn(a, b)) return a.r.top > b.r.top;
  if (side(a.r, b.r)) return a.r.left < b.r.left;
  return fpRectOverlap(&a.r, &b.r) && a.r.top > b.r.top;
}

// `a` is read before `b` of those free to be read: one wholly above the
// other first (a title before a heading further left below it), else the
// leftmost, then the higher.
bool pickFirst(const FPRect& a, const FPRect& b) {
  if (a.bottom > b.top) return true;
  if (b.bottom > a.top) return false;
  return a.left < b.left || (a.left == b.left && a.top > b.top);
}

// The next galley to read: one with nothing left to read before it (any,
// when the rule goes round), as pickFirst prefers.
std::size_t pickNext(const std::vector<Placed>& galleys, const std::vector<int>& waiting, const std::vector<bool>& taken) {
  std::size_t best = galleys.size();
  bool bestFree = false;
  for (std::size_t i = 0; i < galleys.size(); ++i) {
    if (taken[i]) continue;
    const bool free = waiting[i] == 0;
    const bool better =
        best == galleys.size() || (free && !bestFree) || (free == bestFree && pickFirst(galleys[i].r, galleys[best].r));
    if (better) {
      best = i;
      bestFree = free;
    }
  }
  return best;
}

void readingOrder(std::vector<DItem*>* order) {
  std::vector<Placed> galleys;
  galleys.reserve(order->size());
  for (DItem* galley : *order) galleys.push_back({galley, readingRect(galley)});
  const std::size_t n = galleys.size();
  std::vector<std::vector<std::size_t>> after(n);
  std::vector<int> waiting(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      trvWorkAdd(1);
      if (i != j && readBefore(galleys[i], galleys[j])) {
        after[i].push_back(j);
        ++waiting[j];
      }
    }
  std::vector<bool> taken(n, false);
  order->clear();
  while (order->size() < n) {
    const std::size_t next = pickNext(galleys, waiting, taken);
    taken[next] = true;
    order->push_back(galleys[next].galley);
    for (std::size_t j : after[next]) --waiting[j];
  }
}

// The quarter turn nearest to `angle`, as degrees.
float quarterTurn(float angle) {
  const float turned = 90 * std::round(angle / 90);
  return turned <= -180 ? 180 : turned;
}

}  // namespace

float pageReadingAngle(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  int weights[4] = {};  // 0, 90, 180, -90
  for (int i = 0; info && i < info->count; ++i) {
    const DItem* galley = info->items[i];
    if (galley->galley.paraCount == 0) continue;
    const int turn = static_cast<int>(quarterTurn(lineAngle(galley->galley.paras[0])) / 90);
    weights[(turn + 4) % 4] += galleyWordCount(info->items[i]);
  }
  int best = 0;
  for (int t = 1; t < 4; ++t)
    if (weights[t] > weights[best]) best = t;
  return best == 3 ? -90.0f : 90.0f * static_cast<float>(best);
}

FPRect readingRect(const DItem* item) {
  FPRect r;
  levelRect(&item->rect, item->owner ? item->owner->readingAngle : 0, &r);
  return r;
}

FPRect lineReadingBox(const LayoutLine* line) {
  FPRect box, r;
  lineBox(line, &box);
  levelRect(&box, line->page ? line->page->readingAngle : 0, &r);
  return r;
}

namespace {

// The page's galleys that `wanted` takes, with the first galley of each
// table when `tables` is set, in reading order, as a new array.
template <typename Wanted>
DItem** orderedGalleys(TRVPage* page, int* count, Wanted wanted, bool tables) {
  *count = 0;
  if (!page) return nullptr;
  if (trvPageAnalyse(page) != 0) return nullptr;
  const GalleyInfo* info = page->galleys;
  std::vector<DItem*> taken;
  try {
    for (int i = 0; i < info->count; ++i)
      if (wanted(info->items[i])) taken.push_back(info->items[i]);
    for (DItem* table = tables ? page->tables : nullptr; table; table = table->table.nextTable)
      if (DItem* first = tableFirstGalley(table); first->kind == kItemGalley && !wanted(first)) taken.push_back(first);
    readingOrder(&taken);
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "Galley Array");
    return nullptr;
  }
  trvClearError();
  if (taken.empty()) return nullptr;
  auto* galleys = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * taken.size(), "Galley Array"));
  if (!galleys) return nullptr;
  for (DItem* galley : taken) galleys[(*count)++] = galley;
  return galleys;
}

}  // namespace

DItem** trvPageGetGalleys(TRVPage* page, const int* zone, int* count) {
  return orderedGalleys(page, count, [zone](const DItem* galley) { return !zone || galley->zone == *zone; }, false);
}

DItem** trvPageGetPlacedGalleys(TRVPage* page, int* count) {
  return orderedGalleys(page, count, [](const DItem* galley) { return !(galley->flags & kItemInTableCell); }, true);
}
