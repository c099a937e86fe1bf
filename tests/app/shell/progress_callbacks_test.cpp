/*
 * Checks how progress messages become status bar text. The composing rule is tried alone first,
 * then through a progress record whose message callback writes the status bar and reports whether
 * to cancel. The last test covers the idle text that a repaint restores, which a drag replaces for
 * as long as it lasts.
 */
#include "shell/progress_callbacks.h"

#include <gtest/gtest.h>

#include "core/base/progress.h"

namespace {

TEST(StatusBarProgress, MessagesByLine) {
  struct Case {
    const char* current;
    int line;
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"Exporting :- page 1", 1, "page 2", "Exporting :- page 2"},
      {"Exporting", 1, "page 1", "Exporting :- page 1"},
      {"Exporting :- a :- b", 2, "c", "Exporting :- c"},
      {"Exporting :- page 1", 0, "Done", "Done"},
  };
  for (const Case& c : cases) EXPECT_EQ(composeStatusText(c.current, c.line, c.text), c.result);
}

TEST(StatusBarProgress, ThroughAProgressRecord) {
  EXPECT_EQ(progressStatusBarBegin(), 0);
  EXPECT_EQ(getStatusText(), "Ready");
  ProgBar* bar = trvProgressCreate(100);
  ASSERT_NE(bar, nullptr);
  trvProgressSetCallbacks(bar, progressStatusBarMessage, nullptr, progressMainWindowCancel, nullptr, nullptr);
  EXPECT_EQ(trvProgressMessage(bar, 0, "Exporting"), 0);
  EXPECT_EQ(trvProgressMessage(bar, 1, "page %d", 3), 0);
  EXPECT_EQ(getStatusText(), "Exporting :- page 3");
  // The hook's answer comes back as the result of trvProgressMessage: 0 without a hook, 1 now.
  setStatusBarCancelHook([] { return 1; });
  EXPECT_EQ(trvProgressMessage(bar, 1, "page %d", 4), 1);
  // The hook is not tied to the record, so freeing the bar would leave it set.
  setStatusBarCancelHook(nullptr);
  trvProgressFree(bar);
}

// A repaint puts the idle text back: during a drag that is its readout.
TEST(StatusBarProgress, DragReadoutStaysThroughRepaintsUntilTheDragEnds) {
  setDragReadout("2.00 in");
  setStatusText("Rendering...");
  restoreStatusIdleText();
  EXPECT_EQ(getStatusText(), "2.00 in");
  setDragReadout("2.50 in");
  restoreStatusIdleText();
  EXPECT_EQ(getStatusText(), "2.50 in");
  // Ending the drag shows "Ready" at once, without waiting for a repaint.
  endDragReadout();
  EXPECT_EQ(getStatusText(), "Ready");
  restoreStatusIdleText();
  EXPECT_EQ(getStatusText(), "Ready");
}

}  // namespace
