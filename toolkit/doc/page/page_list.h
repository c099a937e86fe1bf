#pragma once
// Page-level operations on a page's display list as it stands (none of them
// parses the page).
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

// Clears the node's links and links it after the tail.
void fpPageAppendVisObject(FPPage* page, VisObj* node);

// Links the node right after the list head; returns the new first node.
VisObj* fpPagePrependVisObject(FPPage* page, VisObj* node);

// The tail (the list head itself when the list is empty); null for null.
VisObj* fpPageGetLastVisObject(FPPage* page);

// Puts the `count` nodes, linked in array order, in the node's place;
// nothing when the count is 0 or the run is the node alone.
void fpPageReplaceVisObject(FPPage* page, VisObj* node, VisObj* const* nodes, int count);

// Removes the node: a clipping path first gives the members of its group
// (up to the GRestore closing its level, or to the end of the list) its own
// clip parent; the node is unlinked and a change counted.
void fpPageDeleteVisObject(FPPage* page, VisObj* node);

// Records an undo entry (kind 0x800A) for the node and unlinks it: 0, or
// the undo record's error (the node then stays).
int fpPageDeleteVisObjectWithUndo(FPPage* page, VisObj* node);

// Deletes the node as the user's delete does: through the document's
// selection when it has one (the selection cleared, the node taken out with
// its undo record in an undo group "Delete" and a change counted), else fpPageDeleteVisObject. The
// clip parents of the whole list are set again when the node was a
// clipping path. 0, or the undo record's error (the node then stays).
int fpPageDeleteObject(FPPage* page, VisObj* node);

// The last visual node in list order that the point hits (fpVisHitTest),
// when that node is content-locked; else null.
VisObj* fpPageFindObjectAt(FPPage* page, const FPPoint* point);

// A new array (tag "fpPageGetVisObjects", freed by the caller) of the nodes
// from `first` on that no galley represents, and their count in `*count`.
// An empty result gives null, count 0 and a cleared error status; null with
// error 4 when memory runs out.
VisObj** fpPageGetVisObjects(VisObj* first, int32_t* count);

// 1 when the page's chain holds `address`.
int fpPageOwnsAddress(const FPPage* page, const void* address);

// 1 when any node is content-locked.
int fpPageHasLockedObjects(const FPPage* page);
// The last content-locked node (the one drawn on top) whose box holds the
// point, edges included; null for none.
VisObj* fpPageLockedObjectAtPoint(FPPage* page, const FPPoint* point);

// The image or inline image of smallest area (below 1,000,000) whose box
// holds the point, edges included; the first of equal ones; null for none.
VisObj* fpPageImageAtPoint(FPPage* page, const FPPoint* point);

// Sets `rect` to the union of the boxes of the text, the images and the
// paths that paint or clip. 0, or with none the current error code (the
// rectangle then unchanged).
int fpPageGetBBox(FPPage* page, FPRect* rect);

// The colour-space kind most text and paths use (a stroked node counts its
// stroke colour once, else a path its fill once and a text its fill twice;
// ties go to the lower kind); -1 when none counts.
int fpPageGetCommonColourSpace(FPPage* page);

// When the page is parsed, drops the decoded data cached in its image nodes.
void fpPageFreeImageCaches(FPPage* page);

// Clears the galley marks (bits 1-7 of the exclude byte) of every node. 0.
int fpPageClearGalleyMarks(FPPage* page);

// Clears the marks, then marks every character node of the page's galley
// lines as represented by its galley. 0.
int fpPageMarkGalleyChars(FPPage* page);
