#pragma once
// The undo stack of a selection: records pushed by edits inside groups that
// the caller opens and closes, undone a group at a time. Every push and pop
// moves the selection's change counter. Undone records are released at
// once; what redoes them is the inverse group each step records (redo.h).
// Unless a result is named, calls return 0 or the error code the error
// status holds; a null selection records nothing.
#include <cstddef>
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "edit/undo/undo_record.h"

// Stack primitives. A push stores the record in the next slot (0, or error
// 4 when the array cannot grow); a pop gives the top record (null with
// error 21 "No undos left" on an empty stack); a peek gives it without
// popping (null for an empty stack or a null selection). Releasing a popped
// record drops it and everything the chain holds after it, and frees the
// page list it still owns.
int fpSelectUndoPush(FPSelect* select, FPUndoRecord* record);
FPUndoRecord* fpSelectUndoPop(FPSelect* select);
FPUndoRecord* fpSelectUndoPeek(const FPSelect* select);
void fpSelectUndoRelease(FPSelect* select, FPUndoRecord* record);

// Opens a group: a begin mark with `label` and the caller's `value`, one
// level deeper. Nothing happens (0) while recording is suspended.
int fpSelectUndoBegin(FPSelect* select, const char* label);
int fpSelectUndoBeginLevel(FPSelect* select, const char* label, int32_t value);
// Closes the innermost open group: an end mark with its begin mark's label
// (null when none was open), or, when nothing was pushed since the begin
// mark, the begin mark is dropped. Nothing while suspended. On an empty
// stack nothing is pushed and the result is error 21 "No undos left".
int fpSelectUndoEnd(FPSelect* select);

// The records above the innermost open begin mark; 0 when none is open.
int32_t fpSelectUndoCountToMark(const FPSelect* select);
// Drops the innermost open group with its records (a caller's cancelled
// edit), restoring the mark level; with none open only the top record.
void fpSelectUndoDiscardToMark(FPSelect* select);

// Raises (`raise` non-zero) or lowers the suspension count. While it is
// above 0 marks and text-layout records are not pushed; graphic records are.
void fpSelectUndoSuspend(FPSelect* select, int raise);
int fpSelectUndoIsSuspended(const FPSelect* select);

// Drops every record. The page model calls it when pages are inserted,
// deleted or moved: undo does not reach across such changes.
void fpSelectUndoClear(FPSelect* select);

int fpSelectCanUndo(const FPSelect* select);
int32_t fpSelectUndoCount(const FPSelect* select);
// The name of the step an undo would take back: a mark's label (null when
// it has none), another record's own (leaving error 35 "Not a mark"); ""
// for an empty stack.
const char* fpSelectUndoGetLabel(const FPSelect* select);
// A mark's level and label; error 35 "Not a mark" for another record.
int fpUndoRecordGetMark(const FPUndoRecord* record, const char** label, int32_t* level);
// 1 when the top record closes the group labelled "Begin Edit", else 0.
int fpSelectUndoTopIsBeginEdit(const FPSelect* select);

// Record savers; each pushes one record (nothing on a failure, which is
// error 4 naming the allocation).
// One node (kinds 36 to 39): where it stands now and `clipParent`; with no
// label the top record's.
int fpSelectUndoSaveNode(FPSelect* select, VisObj* node, VisObj* clipParent, int32_t pageIndex, const char* label,
                         int kind);
// The selected items of the page (kinds 1 to 5, 10 and 41), each with
// `matrix` (null: the item's own transform) and `lineScale`; kind 10 also
// keeps where each node stood, kind 5 the page's hidden nodes instead. 0
// without a record when nothing is selected (kind 5 aside); error 19 when
// the page is not loaded.
int fpSelectUndoSaveSelection(FPSelect* select, const FPMatrix* matrix, int kind, int32_t pageIndex,
                              const char* label, float lineScale);
// The selected items of the page with where each node stood (kinds 8, 9,
// 11 and 46), a clipping path with its GSave and closing GRestore.
int fpSelectUndoSaveZOrder(FPSelect* select, int32_t pageIndex, int kind);
// A paste (kind 11) or placement (46) of the selected nodes, which follow
// `node` on `page`; nothing unless all are given and `ok` is set.
int fpSelectUndoSavePaste(FPSelect* select, FPPage* page, VisObj* node, int ok, int kind);
// An inserted image (kind 12), and the image it replaced (or null).
int fpSelectUndoSaveInsertImage(FPSelect* select, VisObj* newImage, VisObj* replaced, int32_t pageIndex);
// A new object on the page (kind 44).
int fpSelectUndoSaveAddObject(int32_t pageIndex, FPSelect* select, VisObj* node, const char* label);
// The crop and media boxes (kind 47 "Resize Page/s") or rotations (kind 40
// "Rotate Page") of the `count` pages listed; a page that cannot be loaded
// is passed over.
int fpSelectUndoSaveResizePage(FPSelect* select, const int32_t* pages, int32_t count);
int fpSelectUndoSaveRotatePage(FPSelect* select, const int32_t* pages, int32_t count);
// A page's content as its dictionary names it (kind 49 with `label`): its
// /Contents and own /Resources as they stood before its content was written
// anew (`before`, fpPageContentGet's); the streams they name stay in the
// document. Its undo puts them back, and whatever shows the page reads it
// again; its redo puts back what it replaced.
struct FPPageContent;
int fpSelectUndoSavePageContent(FPSelect* select, int32_t pageIndex, const FPPageContent* before, const char* label);
// Calls `use` with each stream object a record of the undo or redo stack
// would put back as a page's content (a save leaves out those no page draws).
void fpSelectForEachHeldContent(FPSelect* select, void (*use)(FPObjKey key, void* data), void* data);

// Undoes the newest group (or record) and gives what to redraw, in page
// space: a new FPUndoInfo, or null, with a clear error status when there is
// nothing to undo and with the error set when a step failed.
FPUndoInfo* fpSelectUndo(FPSelect* select);
// fpSelectUndo with recording suspended meanwhile; the rectangles come in
// the page's upright view space. The caller clears the selection first.
FPUndoInfo* fpSelectUndoStep(FPSelect* select);
// Frees the info and its page list; null is ignored.
void fpUndoInfoFree(FPUndoInfo* info);
