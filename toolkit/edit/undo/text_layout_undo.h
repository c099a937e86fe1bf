#pragma once
// Text-layout undo records on the selection's undo stack. Of their kinds,
// the document model's are undone here: a node taken out of a page's list
// (kUndoNodeDelete) goes back after the node that preceded it, a node's
// change id (kUndoNodeChange) is put back; other kinds are kept and
// released without effect.
#include <cstddef>
#include <cstdint>

#include "edit/select/select_record.h"

// Records `kind` for `node` on page `pageIndex`: the node, its box and, for
// text, its matrix; a node taken out also where it stood (nothing for a
// paragraph or line end of the control font); a change its change id;
// other kinds a copy of the `length` bytes of `payload`. 0 while recording
// is suspended; error 3 "No Vis object array for fpTLUndoSave" for a null
// node; error 4 when memory runs out.
int fpTLUndoSave(FPSelect* select, VisObj* node, const void* payload, std::size_t length, int32_t kind,
                 int32_t pageIndex);
