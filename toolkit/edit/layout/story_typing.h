#pragma once
// One keystroke of the text tool on a story, each its own undo group: a
// character typed at the caret, or one deleted before or after it, then
// the story re-flowed. The caret is kept as a character in the document
// meanwhile, so that it survives the re-flow, and given back after it.
#include <cstdint>

#include "edit/layout/tline.h"

// Undo value of a typing group.
constexpr int32_t kTLTypingUndoValue = 8;

// Types `ch` (Unicode, 10 paragraph end, 13 forced break) at (*line,
// *index) in the font in effect there, inside an undo group "insert". When
// neither that font nor another of its family can show the character,
// nothing changes and the result is error 26 "Unable to insert <ch> since
// it is unavailable\nin the current font\n". 0 or the error code; the caret
// after the new character in (*line, *index).
int fpTLTypeChar(TLine** line, int32_t* index, int ch);
// Deletes the character after the caret (`forward`) or before it, inside
// an undo group "delete". 0 or the error code; the caret in (*line, *index).
int fpTLTypeDelete(TLine** line, int32_t* index, int forward);
