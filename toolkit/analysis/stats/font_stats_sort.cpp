// Sorting the font statistics: the spacing ratio of each size, the body
// size and the heading level of each font and size.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "core/base/alloc.h"
#include "core/base/sort.h"

namespace {

// Turns the word counts gathered in the document into decisions: a spacing ratio for each size,
// the body statistic, and heading levels. fontStatsSort fixes the order, because weigh reads the
// body that findBody stored and assignLevels reads the weights. The statsChanged flag gates the
// work. fontStatsMarkGalleyFonts raises that flag again when a galley uses a font that has a
// level, and its mark ends the numbering at that statistic in the next sort.
constexpr float kMinRatio = 1.2f;
constexpr float kMaxRatio = 3.0f;
constexpr float kRatioShare = 0.7f;
constexpr float kLevelWeight = 0.01f;
constexpr int kMaxLevels = 1000;

// The largest ratio counted more than 0.7 times as often as the commonest wins. With counts 10 for
// 1.2, 8 for 1.5 and 3 for 2.0 the bar is 7, so 1.5 is chosen.
void chooseRatios(TRVDoc* doc) {
  for (int i = 0; i < doc->sizeCount; ++i) {
    SizeTableEntry& entry = doc->sizeTable[i];
    int most = 0;
    for (int r = 1; r < entry.ratioCount; ++r)
      if (entry.counts[r] > entry.counts[most]) most = r;
    float chosen = 0;
    for (int r = 0; r < entry.ratioCount; ++r)
      if (entry.counts[r] > kRatioShare * entry.counts[most] && entry.ratios[r] > chosen) chosen = entry.ratios[r];
    // Out of range falls to 1.2 on either side, so 3.5 also gives 1.2, as does a size without
    // ratios.
    entry.chosen = chosen < kMinRatio || chosen > kMaxRatio ? kMinRatio : chosen;
  }
}

void findBody(TRVDoc* doc) {
  int body = 0;
  float smallest = 0, largest = 0;
  for (int i = 0; i < doc->fontStatCount; ++i) {
    const FontStat* stat = doc->fontStats[i];
    if (stat->words > doc->fontStats[body]->words) body = i;
    if (stat->words > 0 && (smallest == 0 || stat->size < smallest)) smallest = stat->size;
    if (stat->size > largest) largest = stat->size;
  }
  doc->bodyStat = body;
  doc->bodySize = doc->fontStats[body]->size;
  doc->smallestSize = smallest;
  doc->largestHeadingSize = std::fmin(3 * doc->bodySize, largest);
}

void weigh(TRVDoc* doc) {
  float largest = 0;
  for (int i = 0; i < doc->fontStatCount; ++i) largest = std::fmax(largest, doc->fontStats[i]->size);
  const float body = doc->bodySize;
  // With no size above the body the difference is zero, so the division is avoided.
  const float span = largest == body ? 1 : 1 / (largest - body);
  const float total = static_cast<float>(doc->wordTotal);
  const float bodyWords = static_cast<float>(doc->fontStats[doc->bodyStat]->words);
  for (int i = 0; i < doc->fontStatCount; ++i) {
    FontStat* stat = doc->fontStats[i];
    float u = stat->size == 0 ? 0 : 1 - body / stat->size;
    if (stat->bold && u == 0) u = span / 2;
    // Sizes above the body land above 1 and smaller ones at 0. For body 10, size 20 gives 0.5 and
    // then 1.5, while size 8 gives 0 and so no level.
    u = u < 0 ? 0 : u > 0 ? 1 + u : u;
    const float v = static_cast<float>(stat->words);
    // The body statistic has v equal to bodyWords, so its weight is 0.
    const float rare = bodyWords == 0 ? 1 : (1 - v / bodyWords) * (1 - v / bodyWords);
    stat->weight = u * (total > 0 ? 1 - v / total : 1) * rare;
  }
}

// Larger sizes first; within a point, bold first, then the larger.
int compareStats(const void* a, const void* b) {
  const FontStat* x = *static_cast<FontStat* const*>(a);
  const FontStat* y = *static_cast<FontStat* const*>(b);
  if (std::fabs(x->size - y->size) > 1.0f) return x->size < y->size ? 1 : -1;
  if (x->bold != y->bold) return x->bold ? -1 : 1;
  return x->size < y->size ? 1 : x->size > y->size ? -1 : 0;
}

void assignLevels(TRVDoc* doc) {
  const std::size_t count = static_cast<std::size_t>(doc->fontStatCount);
  auto* sorted = static_cast<FontStat**>(trvMalloc(sizeof(FontStat*) * count, "Font stats sorting"));
  if (!sorted) return;
  // Only a copy of the pointers is sorted, since bodyStat and other indexes refer to the order in
  // fontStats.
  for (std::size_t i = 0; i < count; ++i) sorted[i] = doc->fontStats[i];
  shellSort(sorted, doc->fontStatCount, sizeof(FontStat*), compareStats);
  int level = 0;
  bool stopped = false;
  for (std::size_t i = 0; i < count; ++i) {
    FontStat* stat = sorted[i];
    stopped = stopped || stat->bodyMark || level >= kMaxLevels;
    stat->level = static_cast<int16_t>(!stopped && stat->weight > kLevelWeight ? ++level : 0);
  }
  std::free(sorted);
}

}  // namespace

void fontStatsSort(TRVDoc* doc) {
  if (!doc->statsChanged) return;
  doc->statsChanged = 0;
  // findBody reads entry 0 unconditionally, so an empty table must not get past here.
  if (doc->fontStatCount == 0 || doc->wordTotal == 0) return;
  chooseRatios(doc);
  findBody(doc);
  weigh(doc);
  assignLevels(doc);
}

void fontStatsMarkGalleyFonts(DItem* galley) {
  TRVPage* page = galley->owner;
  TRVDoc* doc = page->doc;
  for (int p = 0; p < galley->galley.paraCount; ++p)
    for (const LayoutLine* line = galley->galley.paras[p]; line; line = line->next) {
      for (int which = 0; which < 2; ++which) {
        const int at = which == 0 ? fontStatsFind(doc, line->startSize, line->startFont)
                                  : fontStatsFind(doc, line->currentSize, line->currentFont);
        FontStat* stat = at >= 0 ? doc->fontStats[at] : nullptr;
        if (!stat || stat->level == 0 || stat->bodyMark) continue;
        stat->bodyMark = 1;
        page->repeatFlag = 1;
        doc->statsChanged = 1;
        return;
      }
    }
}
