#pragma once
// The tool bars' buttons: the main tool table (open, save, print, the zoom
// check group, the page tools, the fill/line colour button, Export and
// Toggle Pictures) and the drawing tool table, each row a command, its
// image (a separator's width), the mouse mode it selects (-1: none) and its
// button style; and the rules that map modes to tools.

enum ToolStyle : int { kToolPush = 0, kToolSeparator = 1, kToolCheck = 2, kToolCheckGroup = 6 };

struct ToolRow {
  int command;  // 0 for a separator
  int image;
  int mouseMode;
  int style;
};

constexpr int kMainToolCount = 26;
constexpr int kDrawingToolCount = 5;
extern const ToolRow kMainToolTable[kMainToolCount];
// kDrawingToolCount rows, then one whose command is 0.
extern const ToolRow kDrawingToolTable[kDrawingToolCount + 1];

// The command of the main-table tool for `mode`: the last row carrying it;
// 0 when no row does.
int toolCommandForMode(int mode);
// The mouse mode of tool `command`: the first main-table row with that
// command and a mode; -1 without one.
int toolModeForCommand(int command);
// The mouse mode of drawing tool `command`, -1 without one.
int drawingToolMode(int command);
// The zoom button that zoom kind `kind` checks (0 Actual Size, 1 Fit in
// Window, 2 Fit Width); 0 for any other kind, which checks none.
int zoomButtonForKind(int kind);
