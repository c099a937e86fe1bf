// What stands between two galleys of a chain.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

FPRect paragraphBox(const LayoutLine* first) {
  FPRect box = lineReadingBox(first);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const FPRect next = lineReadingBox(line);
    fpRectUnion(&box, &box, &next);
  }
  return box;
}

// The band from A's last paragraph down to B's first, a little wider than both.
FPRect bandBetween(const DItem* a, const DItem* b) {
  const FPRect upper = paragraphBox(a->galley.paras[a->galley.paraCount - 1]);
  const FPRect lower = paragraphBox(b->galley.paras[0]);
  const FPRect ra = readingRect(a), rb = readingRect(b);
  return {upper.bottom, 0.95f * std::fmin(ra.left, rb.left), lower.top, 1.05f * std::fmax(ra.right, rb.right)};
}

// Whether an item with reading rectangle `r` stands between, inside the
// band's height and across its width.
bool blocks(const FPRect& r, const FPRect& band) {
  return fpRectOverlap(&r, &band) && r.top <= band.top && r.bottom >= band.bottom;
}

// Calls `visit` with each item that may stand between two galleys (the
// galleys and pictures outside table cells, the tables, the form fields)
// until it answers true; returns that answer.
template <typename Visit>
bool anyItem(TRVPage* page, Visit visit) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i)
    if (!(info->items[i]->flags & kItemInTableCell) && visit(info->items[i])) return true;
  for (DItem* picture = page->pictures; picture; picture = picture->next)
    if (!(picture->flags & kItemInTableCell) && visit(picture)) return true;
  for (DItem* table = page->tables; table; table = table->table.nextTable)
    if (visit(table)) return true;
  for (int32_t i = 0; i < page->widgetCount && page->widgets; ++i)
    if (visit(&page->widgets[i])) return true;
  return false;
}

struct Placed {
  FPRect rect;
  const DItem* item;
};

// The scope of the innermost pass that looks obstacles up in an index.
ObstacleScope* gScope = nullptr;

}  // namespace

// The items of a page by the top of their reading rectangles: an item that
// blocks a band has its top inside the band's height, so a look-up reads
// only the items whose tops lie there. Rectangles turned upside down are
// kept apart and always tested.
struct ObstacleIndex {
  TRVPage* page;
  std::vector<Placed> byTop;
  std::vector<Placed> others;

  bool between(const DItem* a, const DItem* b, const FPRect& band) const {
    auto from = std::lower_bound(byTop.begin(), byTop.end(), band.bottom,
                                 [](const Placed& p, float y) { return p.rect.top < y; });
    for (auto at = from; at != byTop.end() && at->rect.top <= band.top; ++at)
      if (at->item != a && at->item != b && blocks(at->rect, band)) return true;
    for (const Placed& p : others)
      if (p.item != a && p.item != b && blocks(p.rect, band)) return true;
    return false;
  }
};

ObstacleScope::ObstacleScope(TRVPage* page) : outer_(gScope) {
  try {
    auto index = std::make_unique<ObstacleIndex>();
    index->page = page;
    anyItem(page, [&](DItem* item) {
      const FPRect r = readingRect(item);
      (r.top >= r.bottom ? index->byTop : index->others).push_back({r, item});
      return false;
    });
    std::sort(index->byTop.begin(), index->byTop.end(),
              [](const Placed& x, const Placed& y) { return x.rect.top < y.rect.top; });
    index_ = std::move(index);
  } catch (const std::bad_alloc&) {
    index_.reset();  // the look-ups walk the items instead
  }
  gScope = this;
}

ObstacleScope::~ObstacleScope() { gScope = outer_; }

int obstacleBetween(TRVPage* page, DItem* a, DItem* b) {
  if (a->owner != b->owner || a->galley.paraCount == 0 || b->galley.paraCount == 0) return 0;
  FPRect band = bandBetween(a, b);
  fpRectNormalise(&band);
  for (const ObstacleScope* scope = gScope; scope; scope = scope->outer_)
    if (scope->index_ && scope->index_->page == page) return scope->index_->between(a, b, band);
  return anyItem(page, [&](DItem* item) { return item != a && item != b && blocks(readingRect(item), band); });
}
