// A whole page written as one table ("Tab Table"): its galleys (and, when
// asked, its pictures) placed in a grid whose rows are horizontal bands of
// items and whose columns are the items' distinct left edges, as if the
// page were text set on tab stops.
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"

namespace {

constexpr int kMaxBands = 256;
constexpr float kColumnShare = 0.05f;
constexpr int32_t kLeastPixels = 2;

struct Placed {
  DItem* item;
  int band;
};

struct Band {
  float upper, lower;
};

bool hasArea(const FPRect& r) { return r.right > r.left && r.top > r.bottom; }

float centreY(const FPRect& r) { return (r.top + r.bottom) / 2; }

int bandOf(const std::vector<Band>& bands, float c) {
  for (std::size_t i = 0; i < bands.size(); ++i)
    if (bands[i].upper >= c && bands[i].lower <= c) return static_cast<int>(i);
  return 0;
}

std::vector<Band> bandsOf(const std::vector<Placed>& items, float h) {
  std::vector<Band> bands;
  for (const Placed& p : items) {
    const float c = centreY(p.item->rect);
    auto found = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.upper >= c && b.lower <= c; });
    if (found != bands.end()) {
      found->upper = std::fmax(found->upper, c + h / 2);
      found->lower = std::fmin(found->lower, c - h / 2);
    } else if (static_cast<int>(bands.size()) < kMaxBands) {
      bands.push_back({c + h / 2, c - h / 2});
    }
  }
  std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.upper > b.upper; });
  return bands;
}

// The distinct left edges (within e of one another count once), moved
// right by e, in order.
std::vector<float> columnsOf(const std::vector<Placed>& items, float e) {
  std::vector<float> columns;
  for (const Placed& p : items) {
    const float left = p.item->rect.left;
    if (std::none_of(columns.begin(), columns.end(), [&](float c) { return std::fabs(c - left) <= e; }))
      columns.push_back(left);
  }
  for (float& c : columns) c += e;
  std::sort(columns.begin(), columns.end());
  return columns;
}

// A row of the band's height at the band.
TableRow* addBandRow(DItem* table, const Band& band) {
  TableRow* row = tableAddRow(table);
  if (row) row->rect = {band.upper, 0, band.lower, 0};
  return row;
}

}  // namespace

void trvItemGetRect(const DItem* item, TRVRect* rect) { trvRectFromFPRect(rect, &item->rect); }

int tabTableBuild(TRVPage* page, int withPictures) {
  std::vector<Placed> items;
  try {
    const GalleyInfo* info = page->galleys;
    for (int i = 0; i < info->count; ++i)
      if (hasArea(info->items[i]->rect)) items.push_back({info->items[i], 0});
    for (DItem* picture = withPictures ? page->pictures : nullptr; picture; picture = picture->next) {
      const FPImageInfo* image = picture->picture.image;
      if (hasArea(picture->rect) && image && image->width >= kLeastPixels && image->height >= kLeastPixels)
        items.push_back({picture, 0});
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "Tab Table DItems");
  }
  if (items.empty()) return 0;
  const float h = page->galleys->count ? page->galleys->items[0]->rect.top - page->galleys->items[0]->rect.bottom : 0;
  const std::vector<Band> bands = bandsOf(items, h);
  for (Placed& p : items) p.band = bandOf(bands, centreY(p.item->rect));
  std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
    return a.band != b.band ? a.band < b.band : a.item->rect.left < b.item->rect.left;
  });
  const std::vector<float> columns = columnsOf(items, kColumnShare * (page->analysisBox.right - page->analysisBox.left));
  DItem* table = tableCreate(page);
  if (!table) return trvGetError();
  TableRow* row = nullptr;
  int band = -1;
  std::size_t column = 0;
  for (const Placed& p : items) {
    if (p.band != band) {
      if (band >= 0 && h > 0)
        for (float g = bands[static_cast<std::size_t>(band)].lower - bands[static_cast<std::size_t>(p.band)].upper - h; g > 0; g -= h)
          if (!addBandRow(table, {bands[static_cast<std::size_t>(band)].lower, bands[static_cast<std::size_t>(p.band)].upper})) return trvGetError();
      band = p.band;
      if (!(row = addBandRow(table, bands[static_cast<std::size_t>(band)]))) return trvGetError();
      column = 0;
    }
    const FPRect& r = p.item->rect;
    // Empty cells for the columns the item stands right of.
    for (; column < columns.size() && r.left > columns[column]; ++column) {
      const FPRect empty = {row->rect.top, column == 0 ? 0 : columns[column - 1], row->rect.bottom, columns[column]};
      if (!rowAddCell(row, 1, 1, &empty, 0, 0)) return trvGetError();
    }
    TableCell* cell = rowAddCell(row, 1, 1, &r, 0, 0);
    if (!cell) return trvGetError();
    // A picture's next link holds the page's picture list: its cell keeps
    // its place, the picture stays in that list.
    if (p.item->kind == kItemGalley) cellAddItem(cell, p.item);
    ++column;
  }
  return 0;
}
