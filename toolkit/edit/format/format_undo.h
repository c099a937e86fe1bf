#pragma once
// Undo of the formatting setters' text-layout records (character and word
// spacing, font size, font and code, rise, colours, decoration): the old
// values go back onto the character. Other kinds are left alone.
#include "edit/undo/undo_record.h"

int undoFormatRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
