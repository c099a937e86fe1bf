#pragma once
// The page view's own enabling of the commands it serves (the object and
// clipboard commands, Undo, the page commands, the Font items), decided
// from the state record of the document, the mouse mode and the tools'
// selections, without a window.
#include <string>

#include "shell/commands/command_state.h"

// Whether command `id` is enabled. For Undo, `*undoText` (when not null)
// gets the item's text: "&Undo <group>\tCtrl+Z" with the newest undo
// group's name when Undo is enabled and the group has one, else
// "&Undo\tCtrl+Z"; for Redo, "Red&o <group>" with Redo's key, the group
// the next redo re-applies. A command the view does not serve is disabled. Cut and
// Copy need the copy permission (bit 16) as well as their own rule.
bool IsCommandEnabled(int id, const FrameCommandState& state, std::string* undoText);
