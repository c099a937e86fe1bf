// Page zones: which rectangles make zones, how zones are numbered, which
// zone holds a rectangle, and the zones that words and pictures remove.
#include <gtest/gtest.h>

#include "analysis/items/ditem.h"
#include "analysis/words/word_rec.h"
#include "analysis/zones/page_zone.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

// Gives each test an empty page and drops the zones it put there. gtest still runs TearDown after
// a failed assertion in SetUp, hence the null check, and the zones go before the base fixture is
// torn down.
class ZoneTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    page_ = emptyPage();
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    if (page_) {
      zonesFree(page_);
      syntheticZonesFree(page_);
    }
    AnalysisTest::TearDown();
  }
  int zoneCount() const {
    int count = 0;
    for (const PageZone* zone = page_->zones; zone; zone = zone->next) ++count;
    return count;
  }
  TRVPage* page_ = nullptr;
};

// A side of 0.9 is refused however long the other is, and 3 x 3 is refused where 3 x 5 and 1 x
// 1000 pass, so neither side decides alone.
TEST_F(ZoneTest, SmallRectanglesMakeNoZone) {
  struct Row {
    float width, height;
    int made;
  } rows[] = {{0.9f, 100, 0}, {100, 0.9f, 0}, {3, 3, 0}, {3, 5, 1}, {5, 3, 1}, {1, 1000, 1}};
  for (const Row& row : rows) {
    // Rectangles are top, left, bottom, right: the row 3 x 5 becomes {105, 100, 100, 103}.
    const FPRect rect = {100 + row.height, 100, 100, 100 + row.width};
    const int before = zoneCount(), counter = page_->zoneCounter;
    ASSERT_EQ(zoneCreate(page_, &rect, 0, 0), 0);
    EXPECT_EQ(zoneCount() - before, row.made) << row.width << "x" << row.height;
    // The counter moves on by one even when the rectangle is refused, so it can't be read as the
    // number of zones.
    EXPECT_EQ(page_->zoneCounter, counter + 1);
  }
}

// Equal rectangles still get a number each. The zones are looked up by number only after
// realiseSyntheticZones, with their flags kept.
TEST_F(ZoneTest, SyntheticZonesAreNumberedInOrder) {
  const FPRect rect = {200, 100, 100, 200};
  EXPECT_EQ(syntheticZoneAdd(page_, &rect, kZoneSynthetic), 1);
  EXPECT_EQ(syntheticZoneAdd(page_, &rect, kZoneSynthetic), 2);
  EXPECT_EQ(syntheticZoneAdd(page_, &rect, kZoneSynthetic), 3);
  ASSERT_EQ(realiseSyntheticZones(page_), 0);
  ASSERT_TRUE(pageZoneFind(page_, 3));
  EXPECT_EQ(pageZoneFind(page_, 3)->flags, kZoneSynthetic);
}

TEST_F(ZoneTest, RectanglesInZones) {
  const FPRect zone = {200, 100, 100, 200};
  // 10 high: 91 and 90 percent of its area inside, and a rectangle within
  // the zone's width with just over half its height inside.
  const FPRect in91 = {150, 91, 140, 191}, in90 = {150, 90, 140, 190}, halfInside = {105.1f, 150, 95.1f, 160};
  EXPECT_TRUE(rectInZone(&in91, &zone, 90));
  // The limit itself is not enough: in90 has 90 of its 100 units of width inside, exactly 90
  // percent, and fails.
  EXPECT_FALSE(rectInZone(&in90, &zone, 90));
  EXPECT_TRUE(rectInZone(&halfInside, &zone, 90));
  const FPRect apart = {50, 0, 40, 10};
  EXPECT_FALSE(rectInZone(&apart, &zone, 90));
  ASSERT_EQ(zoneCreate(page_, &page_->analysisBox, 0, 0), 0);
  ASSERT_EQ(zoneCreate(page_, &zone, 7, 0), 0);
  // in91 also lies within the page-wide zone 0, yet the frame's number is the answer; in90 misses
  // the limit for zone 7 and gets 0.
  EXPECT_EQ(zoneForRect(page_, &in91), 7);
  EXPECT_EQ(zoneForRect(page_, &in90), 0);
}

TEST_F(ZoneTest, WordsAcrossAFrameRemoveIt) {
  const FPRect frame = {300, 100, 200, 300}, bead = {600, 100, 500, 300};
  ASSERT_EQ(zoneCreate(page_, &page_->analysisBox, 0, 0), 0);
  ASSERT_EQ(zoneCreate(page_, &frame, 1, kZoneSynthetic), 0);
  ASSERT_EQ(zoneCreate(page_, &bead, 2, kZoneSynthetic | kZoneBead), 0);
  HandWords words;
  // Both words start at 90, left of the edge at 100 that the two zones share, so only the bead
  // flag tells the zones apart.
  WordRec across[] = {*words.add(u"across", 90, 250, 30), *words.add(u"bead", 90, 550, 30)};
  page_->words = across;
  page_->wordCount = 2;
  removeCrossedZones(page_);
  // The page only borrows the local array, which dies with this test while the page is still used
  // in TearDown.
  page_->words = nullptr;
  page_->wordCount = 0;
  EXPECT_FALSE(pageZoneFind(page_, 1));
  EXPECT_TRUE(pageZoneFind(page_, 2));
  EXPECT_TRUE(pageZoneFind(page_, 0));
}

TEST_F(ZoneTest, ZonesSharingAnIdAreRemovedOneByOne) {
  // A frame numbered as another zone: the one the word crosses goes.
  const FPRect apart = {700, 400, 600, 500}, frame = {300, 100, 200, 300};
  ASSERT_EQ(zoneCreate(page_, &page_->analysisBox, 0, 0), 0);
  ASSERT_EQ(zoneCreate(page_, &apart, 1, kZoneSynthetic), 0);
  ASSERT_EQ(zoneCreate(page_, &frame, 1, kZoneSynthetic), 0);
  HandWords words;
  WordRec across = *words.add(u"across", 90, 250, 30);
  page_->words = &across;
  page_->wordCount = 1;
  // The word's height of 250 lies within the frame (200 to 300) and far below the other zone (600
  // to 700). Removal by number alone could take the wrong one.
  removeCrossedZones(page_);
  page_->words = nullptr;
  page_->wordCount = 0;
  ASSERT_TRUE(pageZoneFind(page_, 1));
  EXPECT_EQ(pageZoneFind(page_, 1)->rect.left, 400);
  EXPECT_EQ(zoneCount(), 2);
}

TEST_F(ZoneTest, DeadZones) {
  const FPRect small = {3, 0, 0, 3}, area = {300, 100, 200, 300};
  EXPECT_EQ(deadZoneAdd(page_, &small), 0);
  EXPECT_EQ(deadZoneAdd(page_, &area), 1);
  const FPQuad inside = {{{110, 210}, {110, 220}, {150, 220}, {150, 210}}};
  const FPQuad outside = {{{10, 10}, {10, 20}, {50, 20}, {50, 10}}};
  EXPECT_TRUE(quadInDeadZone(page_, &inside));
  EXPECT_FALSE(quadInDeadZone(page_, &outside));
  // The fixture's TearDown doesn't free dead zones, so the test does it.
  deadZonesFree(page_);
}

}  // namespace
}  // namespace folvo::test
