// Galley chains of hand-made pages: where galleys stand to each other, the
// links of text that runs from one block to the next, the guard against
// loops, and a paragraph that goes on in the next column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/lines/layout_line.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

// Lines of running words from (x, top) down, 12 apart.
std::vector<Shown> columnOf(const std::string& tag, float x, float top, int lines, const std::string& last = "") {
  std::vector<Shown> shown;
  for (int i = 0; i < lines; ++i) {
    const bool end = i + 1 == lines && !last.empty();
    shown.push_back({end ? last : tag + " words run on along the line " + std::to_string(i), x, top - 12.0f * static_cast<float>(i)});
  }
  return shown;
}

std::vector<Shown> both(std::vector<Shown> a, const std::vector<Shown>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class GalleyChainsTest : public AnalysisTest {};

TEST_F(GalleyChainsTest, PositionCodesOfGalleysBesideAndBelow) {
  // B beside A sharing most of its height: 4; B starting higher and ending
  // above A's foot: 5; B below A in its column: 2; touching: 16.
  ASSERT_TRUE(open({showAll(both(both(columnOf("alpha", 72, 700, 4), columnOf("beta", 320, 700, 4)),
                                 both(columnOf("gamma", 320, 760, 2), columnOf("delta", 72, 560, 3))))}));
  TRVPage* page = analysed();
  DItem* alpha = galleyHolding(page, "alpha");
  DItem* beta = galleyHolding(page, "beta");
  DItem* gamma = galleyHolding(page, "gamma");
  DItem* delta = galleyHolding(page, "delta");
  ASSERT_TRUE(alpha && beta && gamma && delta);
  EXPECT_EQ(compareGalleyPositions(alpha, beta), kPositionRight);
  EXPECT_EQ(compareGalleyPositions(beta, alpha), kPositionLeft);
  EXPECT_EQ(compareGalleyPositions(alpha, gamma) & kPositionRight, kPositionRight);
  EXPECT_EQ(compareGalleyPositions(alpha, delta), kPositionBelow);
  EXPECT_EQ(compareGalleyPositions(alpha, alpha), kPositionTouching);
}

TEST_F(GalleyChainsTest, AColumnRunsOnIntoTheNextAndNoSortingChainsNothing) {
  const std::string content =
      showAll(both(columnOf("left", 72, 700, 8, "the sentence goes on"), columnOf("right", 320, 700, 8)));
  ASSERT_TRUE(open({content}, 612, 792, "", kDocDefaultFlags | kDocSpanGalleys));
  TRVPage* page = analysed();
  DItem* left = galleyHolding(page, "left");
  DItem* right = galleyHolding(page, "right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->galley.chainNext, right);
  EXPECT_EQ(right->galley.chainPrev, left);
  // The left column's last line does not end a sentence: the right
  // column's first paragraph continues it.
  EXPECT_FALSE(galleyFirstLine(right)->flags & kLineParaBreak);
  ASSERT_TRUE(open({content}, 612, 792, "", kDocDefaultFlags | kDocNoSorting));
  page = analysed();
  for (int i = 0; i < page->galleys->count; ++i) EXPECT_EQ(page->galleys->items[i]->galley.chainNext, nullptr);
}

TEST_F(GalleyChainsTest, ALinkThatWouldCloseALoopIsUndone) {
  ASSERT_TRUE(open({showAll(both(columnOf("one", 72, 700, 3), both(columnOf("two", 72, 600, 3), columnOf("three", 72, 500, 3))))},
                   612, 792, "", kDocDefaultFlags | kDocNoSorting));
  TRVPage* page = analysed();
  DItem* one = galleyHolding(page, "one");
  DItem* two = galleyHolding(page, "two");
  DItem* three = galleyHolding(page, "three");
  ASSERT_TRUE(one && two && three && one != two && two != three);
  EXPECT_EQ(linkGalleys(one, two), 1);
  EXPECT_EQ(linkGalleys(two, three), 1);
  EXPECT_EQ(linkGalleys(three, one), 0);
  EXPECT_EQ(three->galley.chainNext, nullptr);
  EXPECT_EQ(one->galley.chainPrev, nullptr);
  EXPECT_FALSE(chainHasLoop(one));
  EXPECT_EQ(chainHead(three), one);
  EXPECT_EQ(chainTail(one), three);
  EXPECT_EQ(chainLength(one), 3);
}

TEST_F(GalleyChainsTest, AChainDoesNotPassOverAGalleyBetween) {
  // A narrow note between two blocks of one column: the blocks are not
  // chained past it.
  std::vector<Shown> shown = both(columnOf("upper", 72, 700, 4), columnOf("lower", 72, 560, 4));
  shown.push_back({"a note in between", 200, 630, 8});
  ASSERT_TRUE(open({showAll(shown)}));
  TRVPage* page = analysed();
  DItem* upper = galleyHolding(page, "upper");
  DItem* lower = galleyHolding(page, "lower");
  ASSERT_TRUE(upper && lower);
  EXPECT_NE(upper->galley.chainNext, lower);
  EXPECT_EQ(chainSkipsOver(upper, lower), 1);
}

}  // namespace
}  // namespace folvo::test
