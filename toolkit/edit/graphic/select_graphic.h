#pragma once
// Graphic edits on the selected objects of one page: colours and line
// width, hiding and locking, stacking order, and the clip-group edits.
// Each takes the selection and a page index and returns 0 or an error
// code; each records its undo before it changes anything. Where an edit
// opens an undo group is said with it; the caller groups the others. A
// failed record discards the group the edit opened, or closes the one it
// was to close, before the error returns.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "edit/select/select_record.h"

// Colours. Nothing happens (0) unless the selection on the page holds text
// or a path that fills, strokes or paints nothing. A fill on a clipping
// mask replaces its gradient: the run leaves the page and the selection
// holds the mask as a plain object. Groups: the fill edits open "change
// colour" and close it only with `closeGroup`; the stroke edits open
// "stroke colour" / "remove stroke" only with `openGroup` and always close.
int fpSelectSetFillColour(FPSelect* select, const FPColour* colour, int32_t pageIndex, int closeGroup);
int fpSelectSetStrokeColour(FPSelect* select, const FPColour* colour, int32_t pageIndex, int openGroup);
int fpSelectRemoveFill(FPSelect* select, int32_t pageIndex, int closeGroup);
int fpSelectRemoveStroke(FPSelect* select, int32_t pageIndex, int openGroup);
// Both line widths of every selected path and text become `width`, in a
// group "change line width" of its own.
int fpSelectSetLineWidth(FPSelect* select, float width, int32_t pageIndex);

// Hides the selected objects (kept selected; a galley takes the other
// galleys of its story into the selection first); shows every hidden
// object of the page. No group.
int fpSelectHide(FPSelect* select, int32_t pageIndex);
int fpSelectShowAll(FPSelect* select, int32_t pageIndex);

// Locks the selected objects (a galley with the other galleys of its
// story) and clears the selection. No group.
int fpSelectLock(FPSelect* select, int32_t pageIndex);
// Unlocks `node` (with the known group holding it) and selects it; a
// character of a story unlocks and selects every galley of the story
// instead. The page is marked modified once the record is pushed. No group.
int fpSelectUnlock(FPSelect* select, FPPage* page, VisObj* node);
// Unlocks every node of the page, selecting the visual ones that were
// locked, and records them as fpSelectUnlock does (kind 24), when there
// were any. No group.
int fpSelectUnlockAll(FPSelect* select, FPPage* page);

// The selected objects go to the top (the back of the list) or the bottom,
// keeping their order among themselves. No group.
int fpSelectBringToFront(FPSelect* select, int32_t pageIndex);
int fpSelectSendToBack(FPSelect* select, int32_t pageIndex);

// The selected objects join the selected clip group: those below it as its
// bottom members, those above as its top ones. Error 24 "No clipping path
// selected" (nothing changed) when no clipping path is selected. No group.
int fpSelectAddToClip(FPSelect* select, int32_t pageIndex);
// The selected members of the selected clip group leave it and end up
// directly below it, in a group "Remove from Clip".
int fpSelectRemoveFromClip(FPSelect* select, int32_t pageIndex);
// Selected objects that no longer meet their clipping path's box leave its
// group for right after the GRestore of the outermost group they left;
// members a selected clip group's path no longer meets leave it for
// directly above it (a nested clip group goes whole), in their order. Each
// node moved is recorded (kind 36). No group: the records follow the move
// that called it and are undone with it.
int fpSelectPopFromClip(FPSelect* select, int32_t pageIndex);
// The top-most selected object, a path, becomes the clipping path of the
// others; error 35 "Top-most object must be a path" otherwise. No group.
int fpSelectConvertToClipMask(FPSelect* select, int32_t pageIndex);
// Deletes a clipping path from the page (recorded, kind 16): the members
// of its group are no longer clipped by it. The document's selection is
// cleared and the page's clip groups made anew. `*out` (when not null)
// receives the area to redraw: the group's. 0 or an error code.
int fpSelectDeleteClipMask(FPPage* page, VisObj* clip, FPRect* out);
// The selected clipping paths that paint nothing become black hairline
// outlines directly above their groups. No group.
int fpSelectConvertFromClipMask(FPSelect* select, int32_t pageIndex);
