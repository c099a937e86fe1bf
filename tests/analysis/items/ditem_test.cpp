// Display items: their kinds and roles, ParaInfo items over line chains,
// and the items picked inside a rectangle.
#include <gtest/gtest.h>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/lines/lines.h"
#include "analysis/zones/page_zone.h"
#include "analysis_fixture.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"

namespace folvo::test {
namespace {

// Checks how display items get their kind and role, when a rectangle counts as holding an item,
// and which zone a ParaInfo item receives. The rectangle tests go from the bare coverage rule to a
// page whose galleys are collected through a buffer. The ParaInfo test builds its page by hand
// instead of analysing content, so it creates the zones first and frees the items and zones
// itself.
class DItemTest : public AnalysisTest {};

TEST_F(DItemTest, KindsAndRoles) {
  trvClearError();
  // Kinds 5 and 6 yield no item, and the error state stays clear.
  EXPECT_EQ(dItemCreate(5, nullptr), nullptr);
  EXPECT_EQ(dItemCreate(6, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), 0);
  struct Row {
    int kind;
    const char* role;
  } rows[] = {{kItemGalley, "Text"}, {kItemTable, "Text"}, {kItemPicture, "Photo"}, {kItemParaInfo, nullptr}};
  for (const Row& row : rows) {
    DItem* item = dItemCreate(row.kind, nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, row.kind);
    EXPECT_EQ(item->role, row.role ? dItemRoleByName(row.role) : kItemNoRole);
    // Exactly one of the two conditions may hold. Without this, a role name that resolves to
    // kItemNoRole would pass the check above.
    EXPECT_NE(item->role == kItemNoRole, row.role != nullptr);
    dItemFree(item);
  }
}

TEST(ItemsInside, MoreThan98Percent) {
  const FPRect r = {100, 0, 0, 100};
  // FPRect lists top, left, bottom, right. Shifting the 100 by 100 square right by 2 leaves
  // exactly 98 percent inside, which is not enough; shifting it by 1.9 leaves 98.1 percent.
  const FPRect exactly98 = {100, 2, 0, 102}, above98 = {100, 1.9f, 0, 101.9f}, empty = {50, 50, 50, 50};
  EXPECT_FALSE(itemMostlyInside(&exactly98, &r));
  EXPECT_TRUE(itemMostlyInside(&above98, &r));
  EXPECT_FALSE(itemMostlyInside(&empty, &r));
}

TEST_F(DItemTest, GalleysInARectangle) {
  // Two galleys; a rectangle holding all of one takes it alone, one holding
  // 98 percent of one and less of the other takes the better as a fallback.
  const std::string content =
      showAll({{"First block of text", 72, 700}, {"goes on here", 72, 688}, {"Second block", 72, 500}, {"here", 72, 488}});
  ASSERT_TRUE(open({content}));
  TRVPage* page = analysed();
  ASSERT_EQ(page->galleys->count, 2);
  const FPRect first = page->galleys->items[0]->rect;
  TRVBuffer* buffer = trvBufferCreate();
  FPRect around = first;
  around.top += 1;
  EXPECT_EQ(trvPageGalleysInRect(buffer, page, &around), 1);
  EXPECT_EQ(reinterpret_cast<DItem**>(buffer->data)[0], page->galleys->items[0]);
  // Emptied so that the pointer read at position 0 comes from the second search.
  trvBufferReset(buffer);
  FPRect most = first;
  most.right = first.left + 0.98f * (first.right - first.left);
  EXPECT_EQ(trvPageGalleysInRect(buffer, page, &most), 1);
  EXPECT_EQ(reinterpret_cast<DItem**>(buffer->data)[0], page->galleys->items[0]);
  trvBufferFree(buffer);
}

TEST_F(DItemTest, ParaInfoZoneNeedsTheZoneOption) {
  TRVPage* page = emptyPage();
  ASSERT_TRUE(page);
  const FPRect frame = {750, 50, 600, 400};
  ASSERT_EQ(zoneCreate(page, &page->analysisBox, 0, 0), 0);
  ASSERT_EQ(zoneCreate(page, &frame, 4, kZoneSynthetic), 0);
  HandWords words;
  for (uint8_t options : {uint8_t{kZoneOptionBoxes}, uint8_t{0}}) {
    trvDocSetZoneOptions(doc_.get(), options);
    LayoutLine* line = createNewLine(page, words.add(u"word", 100, 700, 50));
    DItem* para = trvPageAddParaInfo(page, line);
    // The reset leaves the line itself alive, as its owner is still read below, and the second
    // pass starts with an empty list.
    lineListReset(page);
    ASSERT_TRUE(para);
    EXPECT_EQ(para->zone, options ? 4 : 0);
    EXPECT_EQ(line->owner, para);
  }
  EXPECT_EQ(page->paraInfoCount, 2);
  trvPageFreeParaInfos(page);
  zonesFree(page);
}

}  // namespace
}  // namespace folvo::test
