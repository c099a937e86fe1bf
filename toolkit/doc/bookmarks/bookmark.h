#pragma once
// Bookmarks: the document outline under the catalog's /Outlines, a tree of
// item dictionaries linked by /First, /Last, /Prev, /Next and /Parent, each
// with a /Title and a destination (resolved by doc/navigate/dest.h). Items
// are passed as dictionary objects owned by their document; null, or the
// shared null object, stands for none. The tree comes from the file and may
// loop: every walk here keeps the items it met and stops at one met again.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

// Parent chains and nesting deeper than this end a walk (with error 28 where
// an error is given).
constexpr int kBookmarkMaxDepth = 1000;

// --- Reading ------------------------------------------------------------------

// The catalog's /Outlines as a dictionary, else as a stream; else the
// shared null object.
FPObj* fpDocGetOutlines(FPDoc* doc);

// /First, /Last and /Next of an item or the root (a stream standing for its
// dictionary when `streamAllowed`), or the shared null object.
FPObj* fpBookmarkGetFirst(const FPObj* item, int streamAllowed);
FPObj* fpBookmarkGetLast(const FPObj* item);
FPObj* fpBookmarkGetNext(const FPObj* item, int streamAllowed);

// The /Parent dictionary object; null when there is none.
FPObj* fpBookmarkGetParent(const FPObj* item);

// 1 when the item has /First.
int fpBookmarkHasChildren(const FPObj* item);

// A new istr (freed by the caller) of /Title read as a PDF text string;
// null when there is none, with error 35 "Dictionary expected in
// fpBookmarkGetiTitle" for a non-dictionary, or error 4.
char16_t* fpBookmarkGetiTitle(const FPObj* item);

// The last item reached from `item` along /Next (the item itself when it
// has no next); a chain that comes back on itself ends at the item before
// the repeat.
FPObj* fpBookmarkLastSibling(const FPObj* item);

// Called for each item in reading order with its level (0 for the items of
// the root); a non-zero result stops the walk and is returned.
typedef int (*FPBookmarkVisit)(FPObj* item, int level, void* user);

// Visits the outline: each item, then its children, then its next sibling.
// An item met a second time is not visited again and ends the chain that
// led to it. Nesting deeper than kBookmarkMaxDepth is not entered: the rest
// of the outline is still visited, and the walk then returns error 28
// "Bookmarks nested too deeply". 0 (also without an outline), that error,
// or the visitor's result.
int fpDocForEachBookmark(FPDoc* doc, FPBookmarkVisit visit, void* user);

// 1 when `item` is `ancestor` or lies below it (found along /Parent).
int fpBookmarkIsWithin(const FPObj* item, const FPObj* ancestor);

// --- Editing ------------------------------------------------------------------
// Edits mark the document modified (fpDocSetModified) where said; no page
// counts as changed. New items are new indirect objects.

// Adds an item at the end of the top level (making the outline root when
// the document has none) titled `title` and leading to page `pageIndex`
// (from 0) with /XYZ at the top left of `rect` and `zoom`; the counts are
// brought up to date. The new item, or null with the error status set.
FPObj* fpDocAddBookmark(FPDoc* doc, const char16_t* title, int32_t pageIndex, const FPRect* rect, float zoom);
// The bookmark pane's name for fpDocAddBookmark.
FPObj* fpBookmarkAppend(FPDoc* doc, const char16_t* title, int32_t pageIndex, const FPRect* rect, float zoom);

// Sets /Title as a UTF-16 text string and marks the document modified; a
// title equal to the one held changes nothing. 0 or the error.
int fpBookmarkSetTitle(FPDoc* doc, const FPObj* item, const char16_t* title);

// Sets /Title (unless equal) and /Dest [page /XYZ left top zoom] of the
// normalised `rect`. The item, or null with error 19 for a page outside the
// document or the put's error.
FPObj* fpBookmarkSetTitleAndDest(FPDoc* doc, const FPObj* item, const char16_t* title, const FPRect* rect,
                                 int32_t pageIndex, float zoom);

// A new item made the last child of the parent of `item`; for an item
// without parent, linked after the last item along its /Next. Null with the
// error.
FPObj* fpBookmarkInsertAfter(FPDoc* doc, const FPObj* item);

// A new item made the only child of `parent`. Null with the error.
FPObj* fpBookmarkAddFirstChild(FPDoc* doc, const FPObj* parent);

// A new last child of `item`. Null with the error.
FPObj* fpBookmarkAddChild(FPDoc* doc, const FPObj* item);

// A new outline root (/Type /Outlines). Null with the error.
FPObj* fpOutlinesCreate(FPDoc* doc);

// Puts `root` as the catalog's /Outlines and marks the document modified.
int fpDocSetOutlines(FPDoc* doc, const FPObj* root);

// Unlinks `item` from its parent (its own children stay with it) and
// brings /Last and the counts up to date; the last item of the outline
// takes the outline away. The item stays an object of the document. Marks
// the document modified. 0, error 34 for an item without /Parent, or the
// error.
int fpBookmarkDelete(FPDoc* doc, const FPObj* item);
// The bookmark pane's name for fpBookmarkDelete: the item goes with its children.
int fpBookmarkRemove(FPDoc* doc, const FPObj* item);

// fpBookmarkMoveAfter when `after` is set, else fpBookmarkMoveInto; then
// marks the document modified.
int fpBookmarkMove(FPDoc* doc, const FPObj* item, const FPObj* target, int after);

// Moves `item` right after `target`, under the target's parent. Nothing for
// an item without parent or a move after itself. Error 24 "A bookmark
// cannot move into itself" when the target lies below the item, 24 "A
// bookmark cannot move beside the outline root" for a target without
// parent. The counts are brought up to date.
int fpBookmarkMoveAfter(const FPObj* item, const FPObj* target, FPDoc* doc);

// Moves `item` to the end of the children of `target`. Nothing for an item
// without parent or one whose parent is the target; error 24 "A bookmark
// cannot move into itself" for the item itself or an item below it.
int fpBookmarkMoveInto(const FPObj* item, const FPObj* target, FPDoc* doc);

// Sets /Last to the last item along /Next from /First, or removes it when
// the item has no /First. 0 or the put's error.
int fpBookmarkFixLast(const FPObj* item);

// From `item` (and unless `single`, along its next siblings): each item's
// descendants are counted and stored as its /Count (negative when its
// /Count was, a closed item staying closed; removed when it has none).
// Returns the number of items walked plus their descendants, or with
// `single` the descendants of `item` alone; -1 with the error status set.
int32_t fpBookmarkCount(FPDoc* doc, const FPObj* item, int single);

// Counts the descendants of `item` (see fpBookmarkCount) and stores their
// number as its /Count. 0 or the error.
int fpBookmarkUpdateCount(FPDoc* doc, const FPObj* item);
