#pragma once
// Text-layout records of kind 0x802B, whose payload starts with a subtype
// byte: the record of a text selection (subtype 5), which undo gives back
// as the selection to show, and the names of the subtypes.
#include <cstdint>

#include "edit/layout/text_select.h"
#include "edit/undo/undo_record.h"

constexpr uint16_t kUndoLayoutSubtyped = 0x802B;
constexpr uint8_t kLayoutRecordSelection = 5;

// Records the selection (its start line and end characters) on its start
// line's first character. 0 while recording is suspended; 0 without a
// record for a selection whose start is not found; error 4.
int fpTLRecordSelection(TLSelect* selection);
// Records the selection from (a, ia) to (b, ib), or to (a, ia) when b is
// null; the error when the selection cannot be made.
int fpTLRecordSelectionRange(TLine* a, int32_t ia, TLine* b, int32_t ib);
// The name of a 0x802B record's subtype: "<NULL>" without payload,
// "<unknown>" for a subtype without one.
const char* fpTLUndoRecordName(const FPUndoRecord* record);

// Undoes a 0x802B record by its subtype; subtypes not handled here are
// released without effect.
int undoLayoutSubtyped(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
