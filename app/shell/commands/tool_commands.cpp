#include "shell/commands/tool_commands.h"

#include <cstddef>

#include "shell/commands/accelerators.h"
#include "shell/commands/command_ids.h"

namespace {

struct ToolMode {
  int command, mode;
};

// The rows of the main tool table that carry a mouse mode, in table order.
constexpr ToolMode kMainTools[] = {
    {kCmdToolHand, kModeHand},        {kCmdToolZoom, kModeZoom},   {kCmdToolCrop, kModeCrop},
    {kCmdToolNote, kModeNote},        {kCmdToolArticle, kModeArticle}, {kCmdToolTableBox, kModeTableBox},
    {kCmdToolLink, kModeLink},        {kCmdToolImageBox, kModeImageBox}, {kCmdToolSelection, kModeSelection},
    {kCmdToolRotate, kModeRotate},    {kCmdToolText, kModeText},   {kCmdToolConnect, kModeConnect},
};

// The drawing tool table: Pencil, Rectangle, Lines, Circles, Pen.
constexpr ToolMode kDrawingTools[] = {
    {1228, 13}, {1229, 14}, {1230, 15}, {1231, 16}, {1232, 17},
};

template <std::size_t N>
int modeIn(const ToolMode (&table)[N], int command) {
  for (const ToolMode& row : table)
    if (row.command == command) return row.mode;
  return -1;
}

// The Article, Link and Image Box tools work beside a drawing tool.
bool keepsDrawingTool(int command) {
  return command == kCmdToolArticle || command == kCmdToolLink || command == kCmdToolImageBox;
}

void prepareView(ToolSelectionView& view, int command) {
  if (command != kCmdToolRotate) view.HideRotateMarker();
  view.FinishPenTool(0);
  if (command == kCmdToolSelection) {
    view.ClearRotateMark();
  } else if (command == kCmdToolRotate) {
    view.ShowRotateMarker();
  } else {
    view.ClearSelection();
    if (command == kCmdToolTableBox || command == kCmdToolLink) view.ShowBoxOutlines(1);
  }
}

}  // namespace

int toolModeForCommand(int command) { return modeIn(kMainTools, command); }
int drawingModeForCommand(int command) { return modeIn(kDrawingTools, command); }

void OnToolCommand(ToolSelectionView& view, ToolButtons& buttons, int command) {
  if (!view.HasToolkitDocument()) return;
  prepareView(view, command);
  const int mode = toolModeForCommand(command);
  if (mode < 0) return;
  if (view.SetMouseMode(mode)) buttons.CheckTool(command);
  if (command == kCmdToolText && view.HasActiveTextBlock()) setAccelerators(kAccelTextEditing);
  if (!keepsDrawingTool(command)) buttons.UncheckDrawingTools();
}

void OnDrawingTool(ToolSelectionView& view, ToolButtons& buttons, int command) {
  if (!view.HasToolkitDocument()) return;
  view.ClearSelection();
  view.FinishPenTool(0);
  if (view.SetMouseMode(drawingModeForCommand(command))) buttons.CheckDrawingTool(command);
  buttons.UncheckMainTools();
}
