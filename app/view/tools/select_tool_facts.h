#pragma once
// What the menus, the tool bar and the context menu grey by the selection
// tool: its own answers (the selection shown, its groups and clips, where it
// stands in the page's order, whether Undo has a step) added to what the
// document says of its selection.
#include "core/objects/document_record.h"
#include "shell/commands/command_state.h"

class VantaSelectObj;

// The edit facts of page `pageIndex` of `doc`, the view's selection tool
// `tool` (null: none, nothing selected and nothing to undo) answering for
// the selection on the page it shows.
EditFacts readSelectToolFacts(const VantaSelectObj* tool, FPDoc* doc, int pageIndex);
