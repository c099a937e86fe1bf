// Overlapping cells of a page laid out as a table: the edges the overlap's
// shape chooses meet in its middle, an enclosed cell is pushed out by the
// smallest move, and cells apart stay as they are.
#include "export/layouttable/layout_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace folvo::test {
namespace {

LayoutCell cell(float top, float bottom, float left, float right) { return LayoutCell{nullptr, top, bottom, left, right}; }

TEST(LayoutCells, OverlapsAreResolvedByTheirShape) {
  // A later cell whose right part overlaps an earlier cell's left part by
  // three units: both edges move to the middle.
  LayoutCell later = cell(10, 20, 0, 13), earlier = cell(10, 20, 10, 30);
  resolveCellOverlap(&later, &earlier);
  EXPECT_FLOAT_EQ(later.right, 11.5f);
  EXPECT_FLOAT_EQ(earlier.left, 11.5f);
  // One above the other, overlapping by 4: the bottom and the top meet.
  LayoutCell lower = cell(16, 40, 0, 30), upper = cell(0, 20, 0, 30);
  resolveCellOverlap(&lower, &upper);
  EXPECT_FLOAT_EQ(lower.top, 18);
  EXPECT_FLOAT_EQ(upper.bottom, 18);
  // Side by side without overlap: nothing moves.
  LayoutCell left = cell(0, 10, 0, 10), right = cell(0, 10, 20, 30);
  resolveCellOverlap(&left, &right);
  EXPECT_FLOAT_EQ(left.right, 10);
  EXPECT_FLOAT_EQ(right.left, 20);
}

TEST(LayoutCells, AnEnclosedCellIsPushedOutByTheSmallestMove) {
  // A small cell near the top of a large one: the large one's top moves
  // below it.
  LayoutCell large = cell(0, 100, 0, 100), small = cell(2, 10, 20, 80);
  resolveCellOverlap(&large, &small);
  EXPECT_FLOAT_EQ(large.top, 10);
  EXPECT_FLOAT_EQ(small.top, 2);
  std::vector<LayoutCell> cells = {cell(0, 100, 0, 100), cell(2, 10, 20, 80), cell(50, 60, 40, 45)};
  resolveAllOverlaps(&cells);
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const LayoutCell& a = cells[i];
      const LayoutCell& b = cells[j];
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) << i << " " << j;
    }
}

}  // namespace
}  // namespace folvo::test
