/*
 * Works out a button's pressed state from the tool tables, without keeping any state. A zoom
 * button is compared with the button of the current fit mode, any other with its own mouse mode.
 * The mode must be 0 or more, so a plain push button stays unpressed even if the view's mode is
 * -1.
 */
#include "shell/tool_checks.h"

#include "shell/commands/command_ids.h"
#include "shell/tool_tables.h"

namespace {

// The mouse mode a button of either bar selects; -1 for none.
int buttonMode(int command) {
  const int mode = toolModeForCommand(command);
  return mode >= 0 ? mode : drawingToolMode(command);
}

bool isZoomButton(int command) {
  return command == cmd::kActualSize || command == cmd::kFitInWindow || command == cmd::kFitWidth;
}

}  // namespace

bool isToolCheckButton(int command) { return isZoomButton(command) || buttonMode(command) >= 0; }

bool toolButtonPressed(int command, int mouseMode, int fitMode, bool pageShown) {
  if (isZoomButton(command)) return pageShown && command == zoomButtonForKind(fitMode);
  const int mode = buttonMode(command);
  return mode >= 0 && mode == mouseMode;
}
