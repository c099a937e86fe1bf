#pragma once
// The typing engine's calls that formatting makes, gathered here: a
// character's size scaled with its spacing and matrix, the spacing undo
// record, the re-flow mark of a selection, inserting a character after
// another, and re-flowing a story after a format change.
#include <cstdint>

#include "edit/layout/text_select.h"

struct FPSelect;

// One entry of the character-spacing undo record.
struct TLSpacingEntry {
  float charSpacing;
  float sourceCharSpacing;
  VisObj* node;
};

// Sets the character's size; its spacing, rise (a super- or subscript,
// which keeps 0.625 of the size) and matrix follow by the ratio.
void fpTLSetCharSize(VisObj* node, float size);
// Pushes the entries as one character-spacing record. 0 while suspended.
int fpTLUndoSaveSpacing(FPSelect* select, const TLSpacingEntry* entries, int32_t count, int32_t pageIndex);
// Marks the selection's start line for re-flow on undo.
int fpTLRecordSelectionReflow(TLSelect* selection);
// Puts `node` into the line at `index`, placed after the character before
// it and linked after it in the display list.
int formatInsertNodeAt(TLine* line, int32_t index, VisObj* node);
// Justifies again every paragraph of the story holding a changed line and
// marks overset text.
int formatReflowStory(TLine* line);
