// Selecting and editing many objects: finding the item of a node, its slot
// and its place in the item list costs the same however many are selected,
// so selecting a page, moving, turning, deleting and undoing it all grows
// linearly with the page.
#include <gtest/gtest.h>

#include <string>

#include "edit/arrange/select_arrange.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

constexpr const char* kFontResources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// `count` small squares and `count` one-letter text runs over the page.
std::string manyObjects(int count) {
  std::string content = "0 g\n";
  for (int i = 0; i < count; ++i)
    content += std::to_string(10 + i % 170) + " " + std::to_string(5 + (i / 170) % 40) + " 1 1 re f\n";
  content += "BT /F1 2 Tf\n";
  for (int i = 0; i < count; ++i)
    content += "1 0 0 1 " + std::to_string(10 + 2 * (i % 85)) + " " + std::to_string(50 + (i / 85) % 40) + " Tm (a) Tj\n";
  return content + "ET\n";
}

class SelectGrowthTest : public EditPageTest {
 protected:
  // Everything selected, moved, turned and deleted, then the three undone.
  void editAll(int expected) {
    const FPRect all = {100, 0, 0, 200};
    ASSERT_EQ(fpSelectByRect(select(), 0, &all, 1), 0);
    ASSERT_EQ(fpSelectCount(select()), expected);
    const FPRect* box = fpSelectGetBBox(select(), 0);
    ASSERT_NE(box, nullptr);
    const FPRect from = *box;
    const FPRect to = {from.top + 2, from.left + 3, from.bottom + 2, from.right + 3};
    ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
    const FPPoint centre = {100, 50};
    ASSERT_EQ(fpSelectRotate(select(), 0.1, &centre, 0), 0);
    FPRect area;
    int deleted = 0;
    ASSERT_EQ(fpSelectDelete(select(), 0, "Delete", &area, &deleted), 0);
    EXPECT_EQ(fpSelectCount(select()), 0);
    for (int step = 0; step < 3; ++step) {
      fpSelectClear(select());
      InfoPtr info(fpSelectUndoStep(select()));
      ASSERT_NE(info, nullptr) << "undo step " << step;
    }
  }
};

TEST_F(SelectGrowthTest, EditingEverythingOnAPageGrowsWithThePage) {
  auto work = [&](int count) {
    loadContent(manyObjects(count), kFontResources);
    return measureGrowth([&] { editAll(2 * count); }).work;
  };
  const uint64_t small = work(500), large = work(2000);
  EXPECT_GT(small, 0u);
  EXPECT_LE(large, small * 9 / 2 + 2000) << "work at n: " << small << ", at 4n: " << large;
}

TEST_F(SelectGrowthTest, TogglingNodesOneByOneGrowsWithTheirNumber) {
  auto work = [&](int count) {
    loadContent(manyObjects(count), kFontResources);
    std::vector<VisObj*> all = nodes();
    return measureGrowth([&] {
      // In, then out oldest first (the far end of the item list), then in
      // again newest first.
      for (VisObj* node : all) EXPECT_EQ(fpSelectToggleObject(select(), node, page), 0);
      for (VisObj* node : all) EXPECT_EQ(fpSelectToggleObject(select(), node, page), 0);
      EXPECT_EQ(fpSelectCount(select()), 0);
      for (auto node = all.rbegin(); node != all.rend(); ++node) EXPECT_EQ(fpSelectToggleObject(select(), *node, page), 0);
      EXPECT_GE(fpSelectCount(select()), 2 * count);
      fpSelectClear(select());
    }).work;
  };
  const uint64_t small = work(500), large = work(2000);
  EXPECT_GT(small, 0u);
  EXPECT_LE(large, small * 9 / 2 + 2000) << "work at n: " << small << ", at 4n: " << large;
}

// Each clip nested in the one before: the box of the selection takes every
// clip's group once, not each group with all the groups inside it.
TEST_F(SelectGrowthTest, NestedClipsSelectedAndMovedGrowWithTheirNumber) {
  auto work = [&](int count) {
    std::string content;
    for (int i = 0; i < count; ++i) content += "q 0 0 " + std::to_string(100 + i % 50) + " 100 re W n\n";
    content += "BT /F1 12 Tf 20 20 Td (inside) Tj ET\n";
    for (int i = 0; i < count; ++i) content += "Q\n";
    loadContent(content, kFontResources);
    return measureGrowth([&] {
      ASSERT_EQ(fpSelectAll(select(), 0), 0);
      const FPRect* box = fpSelectGetBBox(select(), 0);
      ASSERT_NE(box, nullptr);
      EXPECT_FLOAT_EQ(box->right, 149) << "the widest clip";
      const FPRect from = *box;
      const FPRect to = {from.top + 5, from.left + 5, from.bottom + 5, from.right + 5};
      ASSERT_EQ(fpSelectMove(select(), &from, &to, 0, 1), 0);
      fpSelectClear(select());
    }).work;
  };
  const uint64_t small = work(100), large = work(400);
  EXPECT_GT(small, 0u);
  EXPECT_LE(large, small * 9 / 2 + 2000) << "work at n: " << small << ", at 4n: " << large;
}

TEST_F(SelectGrowthTest, AGroupAndItsMembersAnswerForEachOther) {
  loadContent(kThreeSquares);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fpSelectToggleObject(select(), nth(kVisPath, i), page), 0);
  ASSERT_EQ(fpSelectGroup(select(), 0, 1), 0);
  EXPECT_EQ(fpSelectCount(select()), 1);
  fpSelectClear(select());
  // A click on a member takes the whole group.
  click(80, 20);
  EXPECT_EQ(fpSelectCount(select()), 1);
  EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, 0)));
  ASSERT_EQ(fpUngroupSelection(select(), 0), 0);
  EXPECT_EQ(fpSelectCount(select()), 3);
  fpSelectClear(select());
  click(50, 20);
  EXPECT_EQ(fpSelectCount(select()), 1) << "ungrouped members answer alone";
  EXPECT_FALSE(fpSelectContainsNode(select(), nth(kVisPath, 0)));
  // Undoing the ungroup makes the group again.
  fpSelectClear(select());
  InfoPtr info(fpSelectUndoStep(select()));
  ASSERT_NE(info, nullptr);
  fpSelectClear(select());
  click(20, 20);
  EXPECT_EQ(fpSelectCount(select()), 1);
  EXPECT_TRUE(fpSelectContainsNode(select(), nth(kVisPath, 2)));
}

}  // namespace
}  // namespace folvo::test
