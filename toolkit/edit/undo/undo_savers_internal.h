#pragma once
// The savers the selection's own edits call before they change anything.
#include <cstdint>

#include "edit/select/select_record.h"

// Kind 6 "group": the first node of the first selected item of the page;
// error 3 "No visual object in selection" when it has none.
int undoSaveGroup(FPSelect* select, FPPage* page);

// Kind 7 "ungroup": copies of the page's selected groups with their
// members.
int undoSaveUngroup(FPSelect* select, FPPage* page);

// Kinds 17 to 20 and 45: each visual node of `nodes` with its paint code
// (render mode), colours and line widths; for a fill (17, 19) the members
// of each clipping mask's gradient run, in run order with where each
// stood, as the record's payload (a chain of copies).
int undoSavePaint(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, int kind);

// Kinds 23 "lock selection" and 24 "unlock selection": copies of the
// page's selected items with their subtrees.
int undoSaveLocks(FPSelect* select, FPPage* page, int kind);

// Kind 14 "convert to clipping mask" (the nodes in sequence order, the last
// the path that becomes the clip) or 13 "convert from clipping mask" (the
// clipping paths converted): each with where it stood and its paint.
int undoSaveClipConversion(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, int kind);
