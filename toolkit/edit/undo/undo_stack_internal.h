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

// A begin or end mark (kind 21 or 22) of `level` with `label` and the
// caller's `value`, pushed as it stands; 0, or error 4.
int undoPushMark(FPSelect* select, uint16_t kind, int32_t level, const char* label, int32_t value);

// Pops and releases every record of the stack on top and resets its chain.
void undoStackDrop(FPSelect* select);

inline bool undoIsMark(const FPUndoRecord* record) {
  return record && (record->kind == kUndoBegin || record->kind == kUndoEnd);
}
inline const FPUndoMark* undoMarkOf(const FPUndoRecord* record) {
  return static_cast<const FPUndoMark*>(record->payload);
}
