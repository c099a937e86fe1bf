#pragma once
// Operations on a page's display list. Nodes are linked through next and
// prev; the page keeps the list head (its next is the first node) and the
// tail. A null page links nodes without moving any tail; a null node or
// anchor does nothing unless said otherwise.
#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"
#include "doc/content/vis_obj.h"

// The neighbour, or null for a null node.
VisObj* fpVisGetNext(const VisObj* node);
VisObj* fpVisGetPrev(const VisObj* node);

// 1 when walking the page's list from its head reaches `node`.
int fpPageHasVis(const FPPage* page, const VisObj* node);

// Links the single `node` after `anchor` (its own next is overwritten) and
// returns it; when `anchor` was the tail the tail moves to the last node
// reachable from `node`. No anchor: clears the node's prev and returns it.
// No node: clears the anchor's next (the tail stays) and returns null.
VisObj* fpPageInsertVisAfter(FPPage* page, VisObj* anchor, VisObj* node);

// As fpPageInsertVisAfter with an anchor; without one, after the node
// before `before`.
VisObj* fpPageInsertVisBefore(FPPage* page, VisObj* anchor, VisObj* node, VisObj* before);

// Links the chained run first..last after `anchor`, setting every prev inside
// it; the tail moves to `last` when `anchor` was the tail.
void fpPageInsertVisRun(FPPage* page, VisObj* anchor, VisObj* first, VisObj* last);

// Cuts the run first..last out of its list and links it after `anchor`.
void fpPageMoveVisRun(FPPage* page, VisObj* anchor, VisObj* first, VisObj* last);

// Unlinks one node: its neighbours are joined, the tail moves back when it
// was the tail, and the members of a clipping path's group (up to the
// GRestore that closes it) take the path's own clip parent. A text node has
// its links cleared; other nodes keep them, so callers can walk on.
void fpPageUnlinkVis(FPPage* page, VisObj* node);

// fpPageUnlinkVis without the clip group's new parent: for callers that give
// the members of many clips their parents in one walk of their own.
void fpPageUnlinkVisOnly(FPPage* page, VisObj* node);

// Unlinks every node after `node` up to, not including, `end` (null: the end).
void fpPageUnlinkVisRange(FPPage* page, VisObj* node, VisObj* end);

// Moves the node to the front (drawn first), resp. the back (drawn last),
// counting a change on the page; nothing when it is already there.
void fpPageSendVisToBack(FPPage* page, VisObj* node);
void fpPageBringVisToFront(FPPage* page, VisObj* node);

// Numbers the list: the head 0, the following nodes 1, 2, 3 ...
void fpPageRenumberVis(FPPage* page);

// `holder` is a record whose first member is an FPPage pointer: 1 when
// `node` is the first (last) node of its list for which fpVisIsVisual holds.
int fpPageIsFirstVisual(const void* holder, const VisObj* node);
int fpPageIsLastVisual(const void* holder, const VisObj* node);

// 1 when `node` is one of the `count` entries of `nodes`.
int fpVisInArray(const VisObj* node, VisObj* const* nodes, int count);

// From a GSave: the first node at which the running count of GSave (+1) and
// GRestore (-1), starting with `node`, comes back to 0; null when it never does.
VisObj* fpVisFindGRestore(VisObj* node);

// The GRestore that closes the save level in force at a clipping path (the
// count starts at 1 after it); null when the list ends first.
VisObj* fpVisClipGroupEnd(VisObj* clip);

// Gives every visual node after `clip` whose clip parent is `clip` the
// path's own clip parent, up to the end of its group; when the group never
// closes, up to the end of the list with `toListEnd`, else nowhere.
void fpVisReparentClipGroup(VisObj* clip, int toListEnd);

// Sets `rect` to the union of the boxes of the visual nodes from `first` up
// to, not including, `end`; the zero rectangle when there is none.
void fpVisRunBBox(FPRect* rect, const VisObj* first, const VisObj* end);
