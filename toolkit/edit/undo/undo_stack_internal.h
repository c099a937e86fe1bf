#pragma once
// Making records: a zero-filled record from the undo chain, pushed once
// whole or rolled back, so that a failed saver leaves nothing behind.
#include "edit/undo/undo_record.h"

// A zero-filled record of `kind` with `label` from the undo chain, which
// then holds its payload; null with error 4.
FPUndoRecord* undoNewRecord(FPSelect* select, uint16_t kind, const char* label);

// Zero-filled payload bytes from the undo chain; null with error 4.
void* undoAlloc(FPSelect* select, std::size_t size);

// Pushes a record made by undoNewRecord when `rc` is 0; otherwise gives
// its chain space back. Returns `rc`, or the push's error.
int undoFinish(FPSelect* select, FPUndoRecord* record, int rc);

inline bool undoIsMark(const FPUndoRecord* record) {
  return record && (record->kind == kUndoBegin || record->kind == kUndoEnd);
}
inline const FPUndoMark* undoMarkOf(const FPUndoRecord* record) {
  return static_cast<const FPUndoMark*>(record->payload);
}
