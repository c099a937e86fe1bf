/*
 * Switches the view between mouse tools and keeps the tool buttons in step. Both entry points do
 * nothing without a toolkit document, finish the pen tool before changing the mode, and check the
 * new button only when the view accepted that mode.
 */
#include "shell/commands/tool_commands.h"

#include "shell/commands/command_ids.h"
#include "shell/tool_tables.h"

namespace {

// The accelerator table of text editing.
constexpr int kAccelTextEditing = 1002;

// The Article, Link and Image Box tools work beside a drawing tool.
bool keepsDrawingTool(int command) {
  return command == cmd::kToolArticle || command == cmd::kToolLink || command == cmd::kToolImageBox;
}

// Selection and Rotate keep the selected objects; any other tool clears them. The rotate marker
// stays only for Rotate.
void prepareView(ToolSelectionView& view, int command) {
  if (command != cmd::kToolRotate) view.HideRotateMarker();
  view.FinishPenTool(0);
  if (command == cmd::kToolSelection) {
    view.ClearRotateMark();
  } else if (command == cmd::kToolRotate) {
    view.ShowRotateMarker();
  } else {
    view.ClearSelection();
  }
}

}  // namespace

void OnToolCommand(ToolSelectionView& view, ToolButtons& buttons, int command) {
  if (!view.HasToolkitDocument()) return;
  prepareView(view, command);
  const int mode = toolModeForCommand(command);
  // A command without a mode stops here, with the view already prepared but the buttons untouched.
  if (mode < 0) return;
  if (view.SetMouseMode(mode)) buttons.CheckTool(command);
  if (command == cmd::kToolText && view.HasActiveTextBlock()) buttons.SetAccelerators(kAccelTextEditing);
  if (!keepsDrawingTool(command)) buttons.UncheckDrawingTools();
}

void OnDrawingTool(ToolSelectionView& view, ToolButtons& buttons, int command) {
  if (!view.HasToolkitDocument()) return;
  view.ClearSelection();
  view.FinishPenTool(0);
  if (view.SetMouseMode(drawingToolMode(command))) buttons.CheckDrawingTool(command);
  // The main tools are unchecked even when the view refused the mode.
  buttons.UncheckMainTools();
}
