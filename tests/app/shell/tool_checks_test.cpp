// Which tool-bar buttons show pressed: one radio group of every mouse-mode
// button of both bars, and one of the zoom buttons.
#include "shell/tool_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/tool_tables.h"

namespace {

// Every button of both bars.
std::vector<int> allButtons() {
  std::vector<int> buttons;
  for (const ToolRow& row : kMainToolTable) {
    if (row.style != kToolSeparator) buttons.push_back(row.command);
  }
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) buttons.push_back(row->command);
  return buttons;
}

// The buttons shown pressed for a mouse mode and a fit mode.
std::vector<int> pressed(int mouseMode, int fitMode, bool pageShown = true) {
  std::vector<int> out;
  for (int command : allButtons()) {
    if (toolButtonPressed(command, mouseMode, fitMode, pageShown)) out.push_back(command);
  }
  return out;
}

TEST(ToolChecks, OneModeButtonAcrossBothBarsShowsTheMode) {
  struct Case {
    int mouseMode;
    int fitMode;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {0, 1, {1171, 1070}},  // Hand, fit in window
      {9, 2, {1172, 1079}},  // Selection, fit width
      {14, 0, {1170, 1229}},  // the Rectangle of the drawing bar, actual size
      {17, 3, {1232}},        // the Pen; an explicit zoom presses no zoom button
      {19, 3, {1073}},        // Sticky note
      {11, 3, {}},            // no button carries mode 11
  };
  for (const Case& c : cases) EXPECT_EQ(pressed(c.mouseMode, c.fitMode), c.shown) << c.mouseMode;
  EXPECT_EQ(pressed(0, 1, false), (std::vector<int>{1070})) << "without a page no zoom button";
}

TEST(ToolChecks, PushButtonsAreNoneOfTheGroups) {
  // Toggle Pictures (1078) is a check box of its own: the pictures' state.
  const std::vector<int> outside = {57601, 57603, 57607, 1199, 1174, 1078};
  for (int command : outside) EXPECT_FALSE(isToolCheckButton(command)) << command;
  EXPECT_FALSE(isToolCheckButton(0));
  for (int command : allButtons()) {
    const bool push = std::find(outside.begin(), outside.end(), command) != outside.end();
    EXPECT_EQ(isToolCheckButton(command), !push) << command;
  }
}

}  // namespace
