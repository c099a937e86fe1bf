#include "shell/tool_tables.h"

namespace {

constexpr ToolRow kSeparator{0, 12, -1, kToolSeparator, ""};

}  // namespace

const ToolRow kMainToolTable[kMainToolCount] = {
    {57601, 0, -1, kToolPush, "Open (Ctrl+O)"},
    {57603, 1, -1, kToolPush, "Save (Ctrl+S)"},
    {57607, 2, -1, kToolPush, "Print (Ctrl+P)"},
    kSeparator,
    {kCmdActualSize, 3, -1, kToolCheckGroup, "Fit Actual (Ctrl+1)"},
    {kCmdFitInWindow, 4, -1, kToolCheckGroup, "Fit in Window (Ctrl+0)"},
    {kCmdFitWidth, 5, -1, kToolCheckGroup, "Fit Width (Ctrl+2)"},
    kSeparator,
    {1070, 6, 0, kToolCheckGroup, "Hand tool (H)"},
    {1071, 7, 1, kToolCheckGroup, "Zoom tool (Z)  Press Ctrl to zoom out"},
    {1072, 8, 6, kToolCheckGroup, "Crop Tool (C)"},
    {1073, 9, 19, kToolCheckGroup, "Sticky Note Tool (S)"},
    {kCmdArticleTool, 10, 2, kToolCheckGroup, "Article Tool (A)"},
    {1075, 11, 3, kToolCheckGroup, "Table Box Tool (B)"},
    {1076, 12, 4, kToolCheckGroup, "Link tool (L)"},
    {kCmdImageBoxTool, 13, 5, kToolCheckGroup, "Image Box Tool (I)"},
    {1079, 14, 9, kToolCheckGroup, "Selection Tool (V)"},
    {1080, 15, 10, kToolCheckGroup, "Rotate tool (R)"},
    {1081, 16, 8, kToolCheckGroup, "Text tool (T) - Click+drag for new text box"},
    {1082, 17, 7, kToolCheckGroup, "Connect text blocks (Shift+T)"},
    kSeparator,
};

const ToolRow kDrawingToolTable[kDrawingToolCount + 1] = {
    {1228, 0, 13, kToolCheckGroup, "Pencil"}, {1229, 1, 14, kToolCheckGroup, "Rectangle"},
    {1230, 2, 15, kToolCheckGroup, "Lines"},  {1231, 3, 16, kToolCheckGroup, "Circles"},
    {1232, 4, 17, kToolCheckGroup, "Pen"},    {0, 0, -1, kToolPush, ""},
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
