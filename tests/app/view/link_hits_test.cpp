// The links of the page as hit regions: where they lie at each zoom and
// scroll position, and which press and release follows one.
#include "view/link_hits.h"

#include <gtest/gtest.h>

#include "letter_view.h"
#include "shell/commands/command_ids.h"

namespace {

PageLink linkOver(FPRect rect, int kind, const char* target) {
  PageLink link;
  link.action.kind = kind;
  link.action.rect = rect;
  link.action.target = target;
  return link;
}

PageViewModel letterView(float zoom) { return folvo::test::letterPageView(2, zoom, 400, 300); }

class LinkHits : public ::testing::Test {
 protected:
  void SetUp() override {
    regions.SetLinks({linkOver({792, 0, 692, 100}, kLinkUri, "https://example.org/"),
                      linkOver({742, 50, 642, 150}, kLinkLaunch, "notes.txt")});
  }
  LinkHitRegions regions;
};

TEST_F(LinkHits, RegionsFollowZoomAndScroll) {
  PageViewModel view = letterView(2);
  ViewRect r = regions.ClientRect(view, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 200);
  view.ScrollToPosition(30, 40);
  r = regions.ClientRect(view, 1);
  EXPECT_EQ(r.left, 100 - 30);
  EXPECT_EQ(r.top, 100 - 40);
  EXPECT_EQ(r.right, 300 - 30);
  EXPECT_EQ(r.bottom, 300 - 40);
  // Overlapping links: the later one on the page is on top.
  EXPECT_EQ(regions.HitTest(view, {80, 70}), 1);
  EXPECT_EQ(regions.HitTest(view, {10, 10}), 0);
  EXPECT_EQ(regions.HitTest(view, {390, 290}), -1);
  // A page narrower than the window is centred: the regions move with it.
  view.SetZoom(0.25f, kFitExplicit);
  view.UpdateScrollSizes();
  const PageViewModel::PaintFrame frame = view.GetPaintFrame();
  r = regions.ClientRect(view, 0);
  EXPECT_EQ(r.left, frame.marginX);
  EXPECT_EQ(r.top, frame.marginY);
  EXPECT_EQ(r.right, frame.marginX + 25);
}

TEST_F(LinkHits, PressAndReleaseInsideFollows) {
  const PageViewModel view = letterView(1);
  ASSERT_TRUE(regions.Press(view, {20, 20}, cmd::kModeHand));
  EXPECT_EQ(regions.Pressed(), 0);
  const PageLink* followed = regions.Release(view, {90, 90});
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(followed->action.target, "https://example.org/");
  EXPECT_EQ(regions.Pressed(), -1);
}

TEST_F(LinkHits, ReleaseOutsideOrOtherToolsFollowNothing) {
  const PageViewModel view = letterView(1);
  // Released outside the pressed link (even over another one): nothing.
  ASSERT_TRUE(regions.Press(view, {20, 20}, cmd::kModeHand));
  EXPECT_EQ(regions.Release(view, {200, 200}), nullptr);
  EXPECT_EQ(regions.Pressed(), -1);
  ASSERT_TRUE(regions.Press(view, {20, 20}, cmd::kModeHand));
  EXPECT_EQ(regions.Release(view, {120, 120}), nullptr);
  // A press beside the links, or with another tool, takes nothing.
  EXPECT_FALSE(regions.Press(view, {300, 250}, cmd::kModeHand));
  EXPECT_FALSE(regions.Press(view, {20, 20}, 9));
  EXPECT_EQ(regions.Release(view, {20, 20}), nullptr);
  // A new page's links forget the press.
  ASSERT_TRUE(regions.Press(view, {20, 20}, cmd::kModeHand));
  regions.Clear();
  EXPECT_EQ(regions.Pressed(), -1);
  EXPECT_EQ(regions.Release(view, {20, 20}), nullptr);
}

}  // namespace

namespace {

TEST(HitWindow, KeepsTheZoomOfAPositionWithZoomOnly) {
  struct Case {
    uint8_t fitKind;
    float zoom;
    float kept;
  };
  const Case cases[] = {{kDestFitXYZ, 2.0f, 2.0f},     {kDestFitXYZ, 0.0f, 0.0f}, {kDestFitXYZ, 0.00005f, 0.0f},
                        {kDestFitPage, 3.0f, 0.0f},    {kDestFitRect, 1.5f, 0.0f}};
  for (const Case& c : cases) {
    PageLink link = linkOver({100, 10, 50, 60}, kLinkGoTo, "");
    link.dest.fitKind = c.fitKind;
    link.dest.zoom = c.zoom;
    const CSollexHitWnd hit = CreateHitWindow(link);
    EXPECT_EQ(hit.Link().dest.zoom, c.kept) << int(c.fitKind) << " " << c.zoom;
    EXPECT_EQ(hit.GetPageRect().left, 10);
    EXPECT_EQ(hit.GetPageRect().bottom, 50);
  }
}

TEST(HitWindow, SetLinkCopiesWhatIsGiven) {
  CSollexHitWnd hit = CreateHitWindow(linkOver({100, 10, 50, 60}, kLinkLaunch, "report.PDF"));
  LinkAction web;
  web.kind = kLinkUri;
  web.target = "https://example.org/";
  EXPECT_TRUE(hit.SetLink(nullptr, &web));
  EXPECT_EQ(hit.Link().action.kind, kLinkUri);
  EXPECT_EQ(hit.Link().action.target, "https://example.org/");
  EXPECT_TRUE(hit.SetLink(nullptr, nullptr));
  EXPECT_EQ(hit.Link().action.target, "https://example.org/");
}

}  // namespace
