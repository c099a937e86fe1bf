// The page view's drawing context on an X display: outside a paint it is
// the picture of what the window shows at the scroll position, counted
// until its last user lets go; scrolling by a distance stays in range.
#include <gtest/gtest.h>

#include <wx/app.h>

#include "app/shell/app_test_helpers.h"
#include "shell/app_profile.h"
#include "shell/sollex_doc.h"
#include "wx/frame/main_frame.h"
#include "support/test_paths.h"
#include "wx/view/sollex_view.h"

namespace {

class ViewDrawingContext : public ::testing::Test {
 protected:
  void SetUp() override {
    setAppProfile(&profile);
    frame = new CMainFrame(&doc);
    frame->SetClientSize(400, 300);
    frame->Show();
    ASSERT_EQ(doc.OnOpenDocument(folvo::test::fixture("app/two-pages.pdf").string()), 0);
    frame->ShowDocument(&doc);
    wxTheApp->ProcessIdle();
  }
  void TearDown() override {
    doc.OnCloseDocument();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    setAppProfile(nullptr);
  }
  MemoryProfile profile;
  CSollexVantaDoc doc;
  CMainFrame* frame = nullptr;
};

TEST_F(ViewDrawingContext, OutsideAPaintItIsTheWindowsPictureAtTheScrollPosition) {
  CSollexVantaView* view = frame->GetView();
  view->SetZoom(3, 3);  // larger than the window: it scrolls
  view->OnScrollBy(-5000, -5000);
  ASSERT_TRUE(view->OnScrollBy(30, 40));
  const PaintTarget first = view->GetViewDC();
  ASSERT_NE(first.picture, nullptr);
  EXPECT_EQ(first.x, 30);
  EXPECT_EQ(first.y, 40);
  const wxSize client = view->GetClientSize();
  EXPECT_EQ(first.picture->width(), client.x);
  const PaintTarget second = view->GetViewDC();
  EXPECT_EQ(second.picture, first.picture) << "one context, counted";
  view->ReleaseViewDC();
  view->ReleaseViewDC();
  view->ReleaseViewDC();  // one release too many does no harm
  PaintTarget prepared = {nullptr, 0, 0};
  view->OnPrepareDC(&prepared);
  EXPECT_EQ(prepared.x, 30);
  EXPECT_EQ(prepared.y, 40);
  // Scrolling stops at the top.
  EXPECT_TRUE(view->OnScrollBy(-1000, -1000));
  EXPECT_FALSE(view->OnScrollBy(-10, -10));
  view->OnPrepareDC(&prepared);
  EXPECT_EQ(prepared.x, 0);
  EXPECT_EQ(prepared.y, 0);
  const wxPoint screen = view->ClientToScreenPoint({5, 6});
  const wxPoint origin = view->ClientToScreen(wxPoint(0, 0));
  EXPECT_EQ(screen.x - origin.x, 5);
  EXPECT_EQ(screen.y - origin.y, 6);
}

TEST_F(ViewDrawingContext, FirstShowIsPageOne) {
  CSollexVantaView* view = frame->GetView();
  view->GoToPage(2);
  ASSERT_EQ(view->GetPageNumber(), 1);
  view->OnInitialUpdate();
  EXPECT_EQ(view->GetPageNumber(), 0);
}

}  // namespace
