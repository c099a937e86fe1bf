// The page's galleys in the order the application reads them: down a
// column, then column by column from the left.
#include <cstdlib>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"

namespace {

int compareGalleys(const void* x, const void* y) {
  DItem* a = *static_cast<DItem* const*>(x);
  DItem* b = *static_cast<DItem* const*>(y);
  if (shareColumn(a, b)) return a->rect.top < b->rect.top ? 1 : a->rect.top > b->rect.top ? -1 : 0;
  return a->rect.left > b->rect.left ? 1 : a->rect.left < b->rect.left ? -1 : 0;
}

}  // namespace

DItem** trvPageGetGalleys(TRVPage* page, const int* zone, int* count) {
  *count = 0;
  if (!page) return nullptr;
  if (trvPageAnalyse(page) != 0) return nullptr;
  const GalleyInfo* info = page->galleys;
  int wanted = 0;
  for (int i = 0; i < info->count; ++i)
    if (!zone || info->items[i]->zone == *zone) ++wanted;
  trvClearError();
  if (wanted == 0) return nullptr;
  auto* galleys = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * static_cast<std::size_t>(wanted), "Galley Array"));
  if (!galleys) return nullptr;
  for (int i = 0; i < info->count; ++i)
    if (!zone || info->items[i]->zone == *zone) galleys[(*count)++] = info->items[i];
  shellSort(galleys, *count, sizeof(DItem*), compareGalleys);
  return galleys;
}
