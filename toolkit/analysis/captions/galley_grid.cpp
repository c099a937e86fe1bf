/*
 * Files the galleys of a page into a square grid over its analysis box, so that a rectangle query
 * reads only the cells it reaches. The constructor copies the galley pointers and puts each list
 * index into the cells its rectangle covers; near() collects indexes from the cells under the area
 * and then tests the real rectangles. Both turn coordinates into cells through column() and row(),
 * whose clamping puts whatever lies outside the box into the edge cells.
 */
#include "analysis/captions/galley_grid.h"

#include <algorithm>
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect_overlap.h"

namespace {

constexpr int kMaxSide = 64;

}  // namespace

GalleyGrid::GalleyGrid(TRVPage* page) : box_(page->analysisBox) {
  const GalleyInfo* info = page->galleys;
  galleys_.assign(info->items, info->items + info->count);
  // About one cell per galley: 50 galleys give 7 by 7, none give 1 by 1, and from 4096 on the side
  // stays at 64.
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(galleys_.size()))), 1, kMaxSide);
  columns_ = rows_ = side;
  cells_.resize(static_cast<std::size_t>(columns_ * rows_));
  for (std::size_t i = 0; i < galleys_.size(); ++i) {
    const FPRect& r = galleys_[i]->rect;
    for (int y = row(r.top); y <= row(r.bottom); ++y)
      for (int x = column(r.left); x <= column(r.right); ++x) cells_[static_cast<std::size_t>(y * columns_ + x)].push_back(static_cast<int>(i));
  }
}

int GalleyGrid::column(float x) const {
  const float width = box_.right - box_.left;
  if (width <= 0) return 0;
  return std::clamp(static_cast<int>((x - box_.left) / width * static_cast<float>(columns_)), 0, columns_ - 1);
}

// Rows run from the top down.
int GalleyGrid::row(float y) const {
  const float height = box_.top - box_.bottom;
  if (height <= 0) return 0;
  return std::clamp(static_cast<int>((box_.top - y) / height * static_cast<float>(rows_)), 0, rows_ - 1);
}

std::vector<DItem*> GalleyGrid::near(const FPRect& area) const {
  std::vector<int> found;
  for (int y = row(area.top); y <= row(area.bottom); ++y)
    for (int x = column(area.left); x <= column(area.right); ++x)
      for (int i : cells_[static_cast<std::size_t>(y * columns_ + x)]) {
        trvWorkAdd(1);
        if (fpRectOverlap(&galleys_[static_cast<std::size_t>(i)]->rect, &area)) found.push_back(i);
      }
  // A galley filed in several cells is found once in each; sorting the indexes puts repeats side
  // by side for unique and restores list order.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<DItem*> items;
  items.reserve(found.size());
  for (int i : found) items.push_back(galleys_[static_cast<std::size_t>(i)]);
  return items;
}
