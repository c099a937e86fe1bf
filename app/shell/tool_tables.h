#pragma once
// The mouse modes the tool bars' buttons select.

// The mouse mode of tool `command`: the first main-table row with that
// command and a mode; -1 without one.
int toolModeForCommand(int command);
// The mouse mode of drawing tool `command`, -1 without one.
int drawingToolMode(int command);
