#include "shell/tool_tables.h"

namespace {

constexpr ToolRow kSeparator{0, 12, -1, kToolSeparator};

}  // namespace

const ToolRow kMainToolTable[kMainToolCount] = {
    {57601, 0, -1, kToolPush},
    {57603, 1, -1, kToolPush},
    {57607, 2, -1, kToolPush},
    kSeparator,
    {kCmdActualSize, 3, -1, kToolCheckGroup},
    {kCmdFitInWindow, 4, -1, kToolCheckGroup},
    {kCmdFitWidth, 5, -1, kToolCheckGroup},
    kSeparator,
    {1070, 6, 0, kToolCheckGroup},
    {1071, 7, 1, kToolCheckGroup},
    {1072, 8, 6, kToolCheckGroup},
    {1073, 9, 19, kToolCheckGroup},
    {kCmdArticleTool, 10, 2, kToolCheckGroup},
    {1075, 11, 3, kToolCheckGroup},
    {1076, 12, 4, kToolCheckGroup},
    {kCmdImageBoxTool, 13, 5, kToolCheckGroup},
    {1079, 14, 9, kToolCheckGroup},
    {1080, 15, 10, kToolCheckGroup},
    {1081, 16, 8, kToolCheckGroup},
    {1082, 17, 7, kToolCheckGroup},
    kSeparator,
};

const ToolRow kDrawingToolTable[kDrawingToolCount + 1] = {
    {1228, 0, 13, kToolCheckGroup}, {1229, 1, 14, kToolCheckGroup}, {1230, 2, 15, kToolCheckGroup},
    {1231, 3, 16, kToolCheckGroup}, {1232, 4, 17, kToolCheckGroup}, {0, 0, -1, kToolPush},
};

int toolCommandForMode(int mode) {
  int command = 0;
  for (const ToolRow& row : kMainToolTable) {
    if (row.mouseMode != -1 && row.mouseMode == mode) command = row.command;
  }
  return command;
}

int toolModeForCommand(int command) {
  for (const ToolRow& row : kMainToolTable) {
    if (row.command == command && row.mouseMode != -1) return row.mouseMode;
  }
  return -1;
}

int drawingToolMode(int command) {
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) {
    if (row->command == command) return row->mouseMode;
  }
  return -1;
}

int zoomButtonForKind(int kind) {
  constexpr int kButtons[] = {kCmdActualSize, kCmdFitInWindow, kCmdFitWidth};
  return kind >= 0 && kind < 3 ? kButtons[kind] : 0;
}
