// Text drawn twice in one place (a fake bold, a shadow) read as one word.
// Words are sorted by their tops and each compared only with those whose
// tops lie within the duplicate tolerance, so a page of many words costs
// about as many comparisons as it has words.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/layout/layout_page.h"
#include "analysis/words/word_list.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect_overlap.h"
#include "core/text/istr.h"

namespace {

// Every edge may differ by this share of the size.
constexpr float kEdgeShare = 0.1f;

bool duplicates(const WordRec& a, const WordRec& b) {
  const float d = kEdgeShare * a.size;
  return fpRectOverlap(&a.box, &b.box) && std::fabs(a.size - b.size) <= 0.0001f && a.fontName == b.fontName &&
         std::fabs(a.box.top - b.box.top) <= d && std::fabs(a.box.bottom - b.box.bottom) <= d &&
         std::fabs(a.box.left - b.box.left) <= d && std::fabs(a.box.right - b.box.right) <= d &&
         istrcmp(a.text, b.text) == 0;
}

}  // namespace

int removeOverprint(TRVPage* page) {
  const WordRec* words = page->words;
  std::vector<int32_t> order;
  std::vector<uint8_t> dead;
  try {
    order.resize(static_cast<std::size_t>(page->wordCount));
    dead.assign(order.size(), 0);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "Word list");
  }
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return words[a].box.top < words[b].box.top; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const WordRec& a = words[order[i]];
    for (std::size_t j = i + 1; j < order.size() && words[order[j]].box.top - a.box.top <= kEdgeShare * a.size; ++j) {
      trvWorkAdd(1);
      const int32_t first = std::min(order[i], order[j]), later = std::max(order[i], order[j]);
      if (!dead[first] && !dead[later] && duplicates(words[first], words[later])) dead[later] = 1;
    }
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < page->wordCount; ++i)
    if (!dead[i]) page->words[kept++] = page->words[i];
  page->wordCount = kept;
  return 0;
}
