// Dividers from drawn rules and zones from drawn frames.
#include <gtest/gtest.h>

#include <string>

#include "analysis/dividers/dividers.h"
#include "analysis/zones/page_zone.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

class DividerTest : public AnalysisTest {
 protected:
  // The page of these paths analysed with every divider recorded.
  TRVPage* analysedWith(const std::string& paths, uint8_t options = 7) {
    if (!open({"1 w " + paths})) return nullptr;
    // The options belong to the document, so they are set after it opens, and before the analysis
    // that reads them.
    trvDocSetZoneOptions(doc_.get(), options);
    return analysed();
  }
  static int count(const TRVPage* page) {
    int n = 0;
    for (const Divider* d = page->dividers; d; d = d->next) ++n;
    return n;
  }
};

TEST_F(DividerTest, LongRulesOnly) {
  // The rows bracket the length limits without fixing them: a vertical rule starts to count
  // somewhere above 70 and by 80, a horizontal one above 200 and by 220. A thin stroked rectangle
  // counts once, not once for each long side.
  struct Row {
    const char* path;
    int dividers;
  } rows[] = {
      {"100 100 m 100 180 l S", 1},          // vertical, 80 tall
      {"100 100 m 100 170 l S", 0},          // 70 tall
      {"100 100 m 300 100 l S", 0},          // horizontal, 200 wide
      {"100 100 m 320 100 l S", 1},          // 220 wide
      {"100 100 m 100 180 l f", 0},          // filled, not stroked
      {"100 100 0.5 100 re S", 1},           // a thin rectangle
      {"100 100 3 100 re S", 1},             // thinner than 3.5 drawn as a path
  };
  for (const Row& row : rows) {
    TRVPage* page = analysedWith(row.path);
    ASSERT_TRUE(page);
    EXPECT_EQ(count(page), row.dividers) << row.path;
  }
}

TEST_F(DividerTest, RecordedOnlyWithTheirZoneOption) {
  EXPECT_EQ(count(analysedWith("100 100 m 100 180 l S", kZoneOptionHorizontal)), 0);
  EXPECT_EQ(count(analysedWith("100 100 m 320 100 l S", kZoneOptionVertical)), 0);
  // The same 220 wide rule that gave none under the vertical option, so the zero above is due to
  // the option and not to the length.
  EXPECT_EQ(count(analysedWith("100 100 m 320 100 l S", kZoneOptionHorizontal)), 1);
}

// Each rule here is long enough to count alone, so the 0 comes from pruning the corner. The two
// collinear rules stay two and are not joined into one.
TEST_F(DividerTest, CornersArePrunedLinesKept) {
  // Two rules meeting at a right angle (a frame's corner), and two rules
  // continuing each other.
  EXPECT_EQ(count(analysedWith("100 100 m 100 200 l S 100 200 m 400 200 l S")), 0);
  EXPECT_EQ(count(analysedWith("100 100 m 100 200 l S 100 200 m 100 300 l S")), 2);
}

TEST_F(DividerTest, RulesBetweenPoints) {
  TRVPage* page = analysedWith("300 100 m 300 500 l S");
  ASSERT_TRUE(page);
  const FPPoint left = {200, 300}, right = {400, 300}, above = {200, 600}, farLeft = {100, 300};
  EXPECT_TRUE(verticalRuleBetween(page, &left, &right));
  EXPECT_FALSE(verticalRuleBetween(page, &left, &farLeft));
  // The straight line from (200, 600) to (400, 300) would cross the rule at y = 450, yet the
  // answer is false: one point stands above the rule's top end at 500.
  EXPECT_FALSE(verticalRuleBetween(page, &above, &right));
  EXPECT_FALSE(horizontalRuleBetween(page, &left, &right));
  // The values run top, left, bottom, right: a spans x 190 to 210 and b 390 to 410, on either side
  // of the rule at x = 300.
  const FPRect a = {310, 190, 290, 210}, b = {310, 390, 290, 410};
  EXPECT_TRUE(rectsDividedByRule(&a, page, &b));
}

TEST_F(DividerTest, DrawnFrameBecomesAZone) {
  const std::string frame = "100 500 200 150 re S";
  const std::string text = "BT /F1 10 Tf 110 620 Td (Inside the frame) Tj 0 -12 Td (a second line) Tj ET";
  if (!open({"1 w " + frame + "\n" + text})) return;
  TRVPage* page = analysed();
  bool found = false;
  // The frame's lower edge at 500 plus its height of 150 gives the top of 650. The whole list is
  // searched, since the frame's zone need not come first.
  for (const PageZone* zone = page->zones; zone; zone = zone->next)
    found = found || (zone->flags == kZoneSynthetic && zone->rect.left == 100 && zone->rect.top == 650);
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace folvo::test
