#pragma once
// Redo: each undo step records the inverse of what it takes back as a
// group on the selection's redo stack, labelled as the group undone; a redo
// step takes that group back the same way, recording its inverse on the
// undo stack again. Any new edit (a push outside an undo or redo step)
// clears the redo stack, and so does a step with a record that has no
// inverse: the groups under it could not be redone on a document that
// lacks it. A null selection has nothing to redo.
#include <cstdint>

#include "edit/undo/undo_record.h"

// Redoes the newest undone group and gives what to redraw, as
// fpSelectUndo does; null with a clear error status when there is nothing
// to redo.
FPUndoInfo* fpSelectRedo(FPSelect* select);
// fpSelectRedo with recording suspended meanwhile; the rectangles come in
// the page's upright view space. The caller clears the selection first.
FPUndoInfo* fpSelectRedoStep(FPSelect* select);

int fpSelectCanRedo(const FPSelect* select);
int32_t fpSelectRedoCount(const FPSelect* select);
// The name of the group a redo would re-apply (the undone group's label,
// null when it had none); "" when there is nothing to redo.
const char* fpSelectRedoGetLabel(const FPSelect* select);
// Drops every redo record.
void fpSelectRedoClear(FPSelect* select);
