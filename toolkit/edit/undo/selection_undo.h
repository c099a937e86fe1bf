#pragma once
// The text-layout record of a text selection (a 0x802B record of subtype
// 5), which undo gives back as the selection to show.
#include <cstdint>

#include "edit/layout/text_select.h"
#include "edit/undo/undo_record.h"

// Records the selection (its start line and end characters) on its start
// line's first character. 0 while recording is suspended; 0 without a
// record for a selection whose start is not found; error 4.
int fpTLRecordSelection(TLSelect* selection);
// Records the selection from (a, ia) to (b, ib), or to (a, ia) when b is
// null; the error when the selection cannot be made.
int fpTLRecordSelectionRange(TLine* a, int32_t ia, TLine* b, int32_t ib);

// Undoes a selection record: the selection becomes the one to show.
int undoSelectionRecord(FPUndoRecord* record, FPUndoInfo* info);
