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
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect_overlap.h"

namespace {

bool centreWithin(const DItem* a, const DItem* b) {
  const float centre = (a->rect.left + a->rect.right) / 2;
  return centre > b->rect.left && centre < b->rect.right;
}

// Galleys sharing this share of the narrower one's width are in one column.
constexpr float kColumnShare = 0.25f;

bool shareWidth(const DItem* a, const DItem* b) {
  const float shared = std::fmin(a->rect.right, b->rect.right) - std::fmax(a->rect.left, b->rect.left);
  const float narrower = std::fmin(a->rect.right - a->rect.left, b->rect.right - b->rect.left);
  return shared > kColumnShare * narrower;
}

bool inOneColumn(DItem* a, DItem* b) {
  const int lines = galleyLinesOverlap(a, b);
  return lines == 3 || (lines != 4 && (centreWithin(a, b) || centreWithin(b, a) || shareWidth(a, b)));
}

// Side by side: they share more than half the lower one's height.
bool side(const DItem* a, const DItem* b) {
  float percent = 0;
  return fpRectVertOverlap(&a->rect, &b->rect, &percent) && percent > 50;
}

// 1 when `a` is read before `b`. Galleys whose boxes cross without sharing
// a line or much height are read from the top.
bool readBefore(DItem* a, DItem* b) {
  if (inOneColumn(a, b)) return a->rect.top > b->rect.top;
  if (side(a, b)) return a->rect.left < b->rect.left;
  return fpRectOverlap(&a->rect, &b->rect) && a->rect.top > b->rect.top;
}

// `a` is read before `b` of those free to be read: one wholly above the
// other first (a title before a heading further left below it), else the
// leftmost, then the higher.
bool pickFirst(const DItem* a, const DItem* b) {
  if (a->rect.bottom > b->rect.top) return true;
  if (b->rect.bottom > a->rect.top) return false;
  return a->rect.left < b->rect.left || (a->rect.left == b->rect.left && a->rect.top > b->rect.top);
}

// The next galley to read: one with nothing left to read before it (any,
// when the rule goes round), as pickFirst prefers.
std::size_t pickNext(const std::vector<DItem*>& galleys, const std::vector<int>& waiting, const std::vector<bool>& taken) {
  std::size_t best = galleys.size();
  bool bestFree = false;
  for (std::size_t i = 0; i < galleys.size(); ++i) {
    if (taken[i]) continue;
    const bool free = waiting[i] == 0;
    const DItem* g = galleys[i];
    const bool better = best == galleys.size() || (free && !bestFree) || (free == bestFree && pickFirst(g, galleys[best]));
    if (better) {
      best = i;
      bestFree = free;
    }
  }
  return best;
}

void readingOrder(std::vector<DItem*>* galleys) {
  const std::size_t n = galleys->size();
  std::vector<std::vector<std::size_t>> after(n);
  std::vector<int> waiting(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      trvWorkAdd(1);
      if (i != j && readBefore((*galleys)[i], (*galleys)[j])) {
        after[i].push_back(j);
        ++waiting[j];
      }
    }
  std::vector<bool> taken(n, false);
  std::vector<DItem*> ordered;
  while (ordered.size() < n) {
    const std::size_t next = pickNext(*galleys, waiting, taken);
    taken[next] = true;
    ordered.push_back((*galleys)[next]);
    for (std::size_t j : after[next]) --waiting[j];
  }
  *galleys = ordered;
}

}  // namespace

DItem** trvPageGetGalleys(TRVPage* page, const int* zone, int* count) {
  *count = 0;
  if (!page) return nullptr;
  if (trvPageAnalyse(page) != 0) return nullptr;
  const GalleyInfo* info = page->galleys;
  std::vector<DItem*> wanted;
  try {
    for (int i = 0; i < info->count; ++i)
      if (!zone || info->items[i]->zone == *zone) wanted.push_back(info->items[i]);
    readingOrder(&wanted);
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "Galley Array");
    return nullptr;
  }
  trvClearError();
  if (wanted.empty()) return nullptr;
  auto* galleys = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * wanted.size(), "Galley Array"));
  if (!galleys) return nullptr;
  for (DItem* galley : wanted) galleys[(*count)++] = galley;
  return galleys;
}
