#pragma once
// The undo record of a paragraph or character property set: on the
// character that owns the dictionary, the value the key had (type null when
// it had none), the dictionary that held it and the key.
#include "core/objects/object.h"
#include "edit/undo/undo_record.h"

constexpr int32_t kUndoParaProperty = 0x8018;

struct ParaPropertyUndo {
  FPObj oldValue;
  FPDict* owner;
  FPName* key;
};

// Puts the old value back when the character's dictionary still holds it;
// otherwise takes the key out of the character's dictionary, which gives
// way to its parent when nothing but the parent is left.
int undoParaProperty(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
