#pragma once
// Underline Options... and Strikethrough Options...: the decoration dialog
// over the selection, or the word at the caret, its settings applied
// through the text tool in one undo group.
class VantaTextObj;

// `kind` 0 underline, 1 strike-through. Nothing opens where there is
// neither a selection nor a word at the caret.
void runDecorationOptions(VantaTextObj& tool, int kind);
