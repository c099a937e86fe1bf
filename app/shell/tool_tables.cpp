/*
 * Holds the rows of both tool bars and the linear searches that translate between commands, mouse
 * modes and zoom kinds. Main-table searches run over its fixed size, the drawing search up to the
 * row with command 0.
 */
#include "shell/tool_tables.h"

#include "shell/commands/command_ids.h"

namespace {

// Here 12 is the gap's width, not an image index.
constexpr ToolRow kSeparator{0, 12, -1, kToolSeparator};

}  // namespace

// The count in the header must match the rows. A row left out would be filled with zeros, and its
// mouse mode 0 would make toolCommandForMode(0) return 0 instead of the hand tool.
const ToolRow kMainToolTable[kMainToolCount] = {
    {cmd::kOpen, 0, -1, kToolPush},
    {cmd::kSave, 1, -1, kToolPush},
    {cmd::kPrint, 2, -1, kToolPush},
    kSeparator,
    {cmd::kActualSize, 3, -1, kToolCheckGroup},
    {cmd::kFitInWindow, 4, -1, kToolCheckGroup},
    {cmd::kFitWidth, 5, -1, kToolCheckGroup},
    kSeparator,
    {cmd::kToolHand, 6, 0, kToolCheckGroup},
    {cmd::kToolZoom, 7, 1, kToolCheckGroup},
    {cmd::kToolCrop, 8, 6, kToolCheckGroup},
    {cmd::kToolNote, 9, 19, kToolCheckGroup},
    {cmd::kToolArticle, 10, 2, kToolCheckGroup},
    {cmd::kToolTableBox, 11, 3, kToolCheckGroup},
    {cmd::kToolLink, 12, 4, kToolCheckGroup},
    {cmd::kToolImageBox, 13, 5, kToolCheckGroup},
    {cmd::kToolSelection, 14, 9, kToolCheckGroup},
    {cmd::kToolRotate, 15, 10, kToolCheckGroup},
    {cmd::kToolText, 16, 8, kToolCheckGroup},
    {cmd::kToolConnect, 17, 7, kToolCheckGroup},
    kSeparator,
    // The colour button opens Object Attributes: it is no mouse mode of
    // the view.
    {cmd::kObjectAttributes, 18, -1, kToolPush},
    kSeparator,
    {cmd::kExportAs, 19, -1, kToolPush},
    kSeparator,
    {cmd::kTogglePictures, 20, -1, kToolCheck},
};

const ToolRow kDrawingToolTable[kDrawingToolCount + 1] = {
    {cmd::kDrawFirst, 0, 13, kToolCheckGroup},    {cmd::kDrawRectangle, 1, 14, kToolCheckGroup},
    {cmd::kDrawLines, 2, 15, kToolCheckGroup},    {cmd::kDrawCircles, 3, 16, kToolCheckGroup},
    {cmd::kDrawPen, 4, 17, kToolCheckGroup},      {0, 0, -1, kToolPush},
};

int toolCommandForMode(int mode) {
  int command = 0;
  for (const ToolRow& row : kMainToolTable) {
    // There is no early exit, so a later row wins. Testing for -1 keeps a mode of -1 from matching
    // the push buttons; drawing modes such as 13 give 0.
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
  // Command 0 stops at the end row and gives -1.
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) {
    if (row->command == command) return row->mouseMode;
  }
  return -1;
}

int zoomButtonForKind(int kind) {
  // The order is the kind's number: kind 1 gives kFitInWindow.
  constexpr int kButtons[] = {cmd::kActualSize, cmd::kFitInWindow, cmd::kFitWidth};
  return kind >= 0 && kind < 3 ? kButtons[kind] : 0;
}
