// Text drawn twice in one place (a fake bold, a shadow) read as one word.
// Two words can be duplicates only when they are of one size and every
// edge lies within a tenth of it: each word is looked up in a grid of the
// words kept so far, by its size and by its top and left edge in cells of
// that tenth, and compared only with the kept words of its own and the
// neighbouring cells. A page costs about as many comparisons as it has
// words, whatever the words share (a line's tops, a column's left edges).
#include <cmath>
#include <cstdint>
#include <functional>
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
// Sizes are told apart to this step in the grid's key.
constexpr float kSizeStep = 0.001f;

bool duplicates(const WordRec& a, const WordRec& b) {
  const float d = kEdgeShare * a.size;
  return fpRectOverlap(&a.box, &b.box) && std::fabs(a.size - b.size) <= 0.0001f && a.fontName == b.fontName &&
         std::fabs(a.box.top - b.box.top) <= d && std::fabs(a.box.bottom - b.box.bottom) <= d &&
         std::fabs(a.box.left - b.box.left) <= d && std::fabs(a.box.right - b.box.right) <= d &&
         istrcmp(a.text, b.text) == 0;
}

struct Cell {
  int64_t size, top, left;
  bool operator==(const Cell& o) const { return size == o.size && top == o.top && left == o.left; }
};

std::size_t hashOf(const Cell& c) {
  // Unsigned arithmetic: far-off cells wrap instead of overflowing.
  const uint64_t mixed = static_cast<uint64_t>(c.size) * 1000003u ^ static_cast<uint64_t>(c.top) * 7919u ^
                         static_cast<uint64_t>(c.left);
  return std::hash<uint64_t>()(mixed * 0x9E3779B97F4A7C15ull);
}

int64_t cellOf(float value, float step) {
  const double cell = std::floor(double{value} / step);
  if (std::isnan(cell)) return 0;
  return cell > 4e15 ? int64_t{4000000000000000} : cell < -4e15 ? -int64_t{4000000000000000} : static_cast<int64_t>(cell);
}

Cell cellOf(const WordRec& word) {
  const float step = word.size > 0 ? kEdgeShare * word.size : 1;
  return {cellOf(word.size, kSizeStep), cellOf(word.box.top, step), cellOf(word.box.left, step)};
}

// The kept words by cell: an open-addressed table of cells, each the head
// of a chain of its kept words through `next`. Sized once for the page, so
// a word costs no allocation (a page of words made thousands of small ones).
class Grid {
 public:
  explicit Grid(int32_t words) : next_(static_cast<std::size_t>(words), -1) {
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(words)) size *= 2;
    cells_.resize(size);
    heads_.assign(size, -1);
  }

  // The first kept word of the cell, -1 for none; then next(word).
  int32_t first(const Cell& cell) const { return heads_[slot(cell)]; }
  int32_t next(int32_t word) const { return next_[static_cast<std::size_t>(word)]; }

  void keep(const Cell& cell, int32_t word) {
    const std::size_t at = slot(cell);
    cells_[at] = cell;
    next_[static_cast<std::size_t>(word)] = heads_[at];
    heads_[at] = word;
  }

 private:
  // The cell's slot, or the empty one where it would go.
  std::size_t slot(const Cell& cell) const {
    const std::size_t mask = heads_.size() - 1;
    std::size_t at = hashOf(cell) & mask;
    while (heads_[at] >= 0 && !(cells_[at] == cell)) at = (at + 1) & mask;
    return at;
  }

  std::vector<Cell> cells_;
  std::vector<int32_t> heads_;
  std::vector<int32_t> next_;
};

// A kept word that `word` repeats, in its cell or a neighbouring one.
bool repeatsKept(const Grid& grid, const WordRec* words, const WordRec& word) {
  const Cell home = cellOf(word);
  for (int64_t ds = -1; ds <= 1; ++ds)
    for (int64_t dt = -1; dt <= 1; ++dt)
      for (int64_t dl = -1; dl <= 1; ++dl)
        for (int32_t kept = grid.first(Cell{home.size + ds, home.top + dt, home.left + dl}); kept >= 0;
             kept = grid.next(kept)) {
          trvWorkAdd(1);
          if (duplicates(words[kept], word)) return true;
        }
  return false;
}

}  // namespace

int removeOverprint(TRVPage* page) {
  WordRec* words = page->words;
  int32_t kept = 0;
  try {
    Grid grid(page->wordCount);
    for (int32_t i = 0; i < page->wordCount; ++i) {
      trvWorkAdd(1);
      if (repeatsKept(grid, words, words[i])) continue;
      // Kept words close up in order; the grid names them where they now stand.
      words[kept] = words[i];
      grid.keep(cellOf(words[kept]), kept);
      ++kept;
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "Word list");
  }
  page->wordCount = kept;
  return 0;
}
