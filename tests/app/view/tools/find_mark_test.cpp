// A click that starts editing text takes the page view's find mark away
// (the frame is asked through its slot); clicks within the story edited
// leave the frame alone.
#include <gtest/gtest.h>

#include "shell/frame_slot.h"
#include "view/tools/text_view_host.h"

namespace {

class MarkRecordingFrame : public FrameServices {
 public:
  MarkRecordingFrame() { setMainFrame(this); }
  ~MarkRecordingFrame() override { setMainFrame(nullptr); }
  void UpdateNavigationBar() override {}
  void CheckZoomButton(int) override {}
  void UpdateZoomCombo() override {}
  void SetToolForMode(int) override {}
  void ResetSearch() override {}
  void ClearHighlightRect() override { ++cleared; }
  int cleared = 0;
};

class FindMarkTest : public folvo::test::TextToolTest {};

TEST_F(FindMarkTest, AClickIntoTextClearsTheFindMark) {
  MarkRecordingFrame frame;
  ASSERT_TRUE(ClickAt(folvo::test::kProinX, folvo::test::kProinY));
  EXPECT_EQ(frame.cleared, 1);
  ASSERT_TRUE(ClickAt(folvo::test::kProinX + 20, folvo::test::kProinY));
  EXPECT_EQ(frame.cleared, 1) << "the caret moved within the story";
}

}  // namespace
