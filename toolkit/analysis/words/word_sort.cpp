// Reading order of words by position: along lines, then down the page.
#include <cmath>
#include <cstdlib>

#include "analysis/layout/layout_page.h"
#include "analysis/words/word_list.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/geometry/rect_overlap.h"

namespace {

int compareWords(const void* a, const void* b) {
  return wordXYCompare(static_cast<const WordRec*>(a), static_cast<const WordRec*>(b));
}

int order(float first, float second) {
  // Differences up to 0.0001 count as a tie, so rounding noise in the coordinates does not decide
  // the order.
  if (std::fabs(first - second) <= 0.0001f) return 0;
  return first < second ? -1 : 1;
}

}  // namespace

int wordXYCompare(const WordRec* a, const WordRec* b) {
  float percent = 0;
  // Sharing more than half the height puts two words on one line, where the smaller left edge
  // comes first.
  if (fpRectVertOverlap(&a->box, &b->box, &percent) && percent > 50) return order(a->box.left, b->box.left);
  // The arguments are swapped because y grows upwards: tops of 700 for `a` and 680 for `b` give
  // order(680, 700) = -1, so the higher word `a` comes first.
  return order(b->box.top, a->box.top);
}

int wordListSortBox(TRVPage* page, const FPRect* box) {
  const std::size_t count = static_cast<std::size_t>(page->wordCount);
  // The extra element keeps the request above zero bytes on a page without words, so a null result
  // can only mean failure.
  auto* places = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * (count + 1), "Orig word places"));
  auto* inside = static_cast<WordRec*>(places ? trvMalloc(sizeof(WordRec) * (count + 1), "Sorted box words") : nullptr);
  if (!inside) {
    std::free(places);
    return kErrOutOfMemory;
  }
  int n = 0;
  for (int32_t i = 0; i < page->wordCount; ++i)
    if (fpRectWithin(&page->words[i].box, box)) {
      // Indices are noted in rising order, so the sorted words go back into the same slots. If the
      // box holds words 2, 5 and 7, the first in reading order lands in 2, and words outside the
      // box never move.
      places[n] = i;
      inside[n++] = page->words[i];
    }
  shellSort(inside, n, sizeof(WordRec), compareWords);
  for (int i = 0; i < n; ++i) page->words[places[i]] = inside[i];
  std::free(inside);
  std::free(places);
  return 0;
}
