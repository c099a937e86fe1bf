// How many columns a page has, and the order numbers of column sorting.
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"

namespace {

constexpr int kMaxColumns = 99;
constexpr uint8_t kManyColumns = 2;
constexpr double kOneColumnShare = 0.9;

struct Column {
  DItem* galley;
  int words;
};

// The galleys the count reads: a line split off another (a table's right
// cells, two columns run together) counts as well, so that a table's
// columns make the page one of columns.
bool counted(const DItem* galley) { return galleyFirstLine(galley) != nullptr; }

// Counts the columns: kOneColumn, a count, or kManyColumns past 99. The
// entries go to `columns` when asked.
uint8_t countColumns(TRVPage* page, std::vector<Column>* columns) {
  if (page->tables) return kManyColumns;
  const GalleyInfo* info = page->galleys;
  int total = 0;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    if (!counted(galley)) continue;
    const int words = galleyWordCount(galley);
    total += words;
    auto found = std::find_if(columns->begin(), columns->end(), [&](const Column& c) { return shareColumn(c.galley, galley); });
    if (found != columns->end()) {
      found->words += words;
      continue;
    }
    if (static_cast<int>(columns->size()) >= kMaxColumns) return kManyColumns;
    columns->push_back({galley, words});
  }
  const int share = static_cast<int>(kOneColumnShare * total);
  for (const Column& c : *columns)
    if (c.words > share) return kOneColumn;
  return static_cast<uint8_t>(columns->size());
}

void numberColumns(TRVPage* page, std::vector<Column>* columns) {
  std::stable_sort(columns->begin(), columns->end(), [](const Column& a, const Column& b) {
    return static_cast<int>(readingRect(a.galley).left - readingRect(b.galley).left) < 0;
  });
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    if (!counted(galley)) continue;
    for (std::size_t c = 0; c < columns->size(); ++c)
      if ((*columns)[c].galley == galley || shareColumn((*columns)[c].galley, galley)) {
        galley->galley.order = static_cast<int32_t>(c + 1);
        break;
      }
  }
}

}  // namespace

int columnStats(TRVPage* page) {
  if (page->columnStat == kColumnsUnknown) {
    std::vector<Column> columns;
    page->columnStat = countColumns(page, &columns);
    if (page->columnStat != kOneColumn && (page->doc->flags & kDocColumnSorting)) numberColumns(page, &columns);
  }
  return page->columnStat == kOneColumn ? 1 : 0;
}

int columnStatsSoFar(TRVPage* page) {
  // Before its first galley a page shows no columns yet.
  if (page->galleys->count == 0) return 1;
  std::vector<Column> columns;
  return countColumns(page, &columns) == kOneColumn ? 1 : 0;
}
