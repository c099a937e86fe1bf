#pragma once
// The selection object and its selection tree: choosing display objects by
// click, rectangle, range or run, grouping them, and the groups and clip
// groups the page set-up forms. A page index names a loaded page of the
// selection's document; operations on it fail with error 19 when it is not
// loaded. Every call returns 0 or the error code the error status holds,
// unless a result is named; items made before a failure stay selected.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"
#include "edit/select/select_record.h"

// A new, empty selection object for `doc`, owned by the document
// (fpSelectFree). Null with error 4 "FPSelect creation".
FPSelect* fpSelectCreate(FPDoc* doc);

// Clears the selection, frees the item list with every group, the
// clipboard list and the undo stack, then the record. Null is ignored.
void fpSelectFree(FPSelect* select);

// Empties the selection: plain items are freed, known groups stay.
void fpSelectClear(FPSelect* select);

// For every selected galley, the galleys of its story not yet selected are
// added, in line order (each on its own page).
int fpSelectAddStoryGalleys(FPSelect* select);

// Adds `node` of `page` to the selection, or removes it when it is
// selected: a node of a known group stands for the whole group (taken at
// most once between two clears of the marks); a locked node is ignored.
// `*removed` becomes 1 when something was removed, else 0. `nodeBefore` is
// kept on a new plain item.
int fpSelectToggleNode(FPSelect* select, VisObj* node, FPPage* page, int* removed, VisObj* nodeBefore);
int fpSelectToggleObject(FPSelect* select, VisObj* node, FPPage* page);
// Toggles each of the `count` nodes; the first failure ends the run.
int fpSelectToggleNodes(FPSelect* select, int32_t pageIndex, VisObj* const* nodes, int32_t count);

// A click at `point` (page space) on the page: items of other pages are
// dropped; a selected item under the point is removed (`*result` 1);
// otherwise the top-most visual, visible, unlocked node under it is toggled
// (0 selected, 1 removed); a character hit stands for the text block of
// the line under the point, which is toggled (`*result` 0). Nothing hit:
// `*result` 2. A clipping mask stands
// for its gradient run, whose members are passed over; a run without its
// end fails with error 35 "badly formed gradient fill".
int fpSelectAtPoint(FPSelect* select, int32_t pageIndex, const FPPoint* point, int* result);

// 1 when the node a click at `point` (page space) would take is text; 0
// otherwise, also when the page is not loaded.
int fpSelectIsTextAtPoint(FPSelect* select, int32_t pageIndex, const FPPoint* point);
// Toggles every visible, unlocked text node of the page whose box's centre
// lies in one of the `count` rectangles `blocks` (page space), after
// dropping the items of other pages: the characters of text blocks the
// page does not hold as blocks yet.
int fpSelectTextInBlocks(FPSelect* select, int32_t pageIndex, const FPRect* blocks, int32_t count);

// Toggles every visual, visible node of the page that meets `rect` (text
// only with `includeText`), then every shown text block of the page whose
// box meets it, after dropping the items of other pages.
int fpSelectByRect(FPSelect* select, int32_t pageIndex, const FPRect* rect, int includeText);

// The selection becomes what meets the page's crop box (text aside); a
// page without a display list changes nothing.
int fpSelectAll(FPSelect* select, int32_t pageIndex);

// Toggles the visual, visible nodes from `first` up to, not including,
// `stop` (null: the end of the list).
int fpSelectAddRange(FPPage* page, FPSelect* select, VisObj* first, VisObj* stop);

// The selection becomes every visual node after `node` (their clip parents
// set first). With `move` it is then moved so that the centre of its box
// lands on the centre of `target`, and `*out` receives the moved box.
int fpSelectAfterNode(FPSelect* select, FPPage* page, VisObj* node, int move, const FPRect* target, FPRect* out);

// Every item of the document's selection that stands for `oldNode` stands
// for `newNode` from now on, with its box; the groups holding it take new
// bounds.
int fpSelectReplaceNode(FPDoc* doc, VisObj* oldNode, VisObj* newNode);

// The selected items of the page become the members of one new group
// ("Group Node"), the only item then selected; with `withUndo` the group is
// recorded first (kind 6). Nothing selected on the page: nothing happens.
int fpSelectGroup(FPSelect* select, int32_t pageIndex, int withUndo);

// Dissolves the selected groups of the page (recorded as kind 7 first):
// their members end up selected. Clip groups stay as they are.
int fpUngroupSelection(FPSelect* select, int32_t pageIndex);

// Groups the nodes from `first` through `last` (null: the end of the list)
// into one known group without undo, leaving nothing selected.
int fpSelectGroupRun(FPSelect* select, FPPage* page, VisObj* first, VisObj* last);

// Builds the clip-group items of the page from `first` on: one for each
// clipping mask with its run. With `keep` only the clip-group items of the
// item list are made anew; without it the whole item list is (and the
// selection emptied). Each clip-group item holds a reference to its page.
int fpSelectBuildClipTree(FPPage* page, FPSelect* select, VisObj* first, int32_t pageIndex, int keep);

// Each selected plain item of the page standing for a clipping mask is
// replaced by the clip-group item built for that mask.
int fpSelectReselectClipMasks(FPPage* page, FPSelect* select);
