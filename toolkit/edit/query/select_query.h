#pragma once
// What the view, the menus and the edits ask of the selection: counts and
// kinds, boxes and matrices, hits, shared colours and line width, and the
// display nodes behind the selected items. None of them changes the
// selection or the page, beyond renumbering the page's nodes where an order
// is asked for. A null selection answers as an empty one. A group's leaves
// are its members without members of their own.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"
#include "edit/select/select_record.h"

// Fill and stroke states of fpSelectGetColours.
constexpr int kSelectColourCommon = 0;
constexpr int kSelectColourNone = 1;
constexpr int kSelectColourMixed = 2;

// A node with the node it goes back after.
struct VisNodePair {
  VisObj* node;
  VisObj* nodeBefore;
};

// Selected items.
int32_t fpSelectCount(const FPSelect* select);
// Selected display objects: a group counts its leaves, any other item 1.
int32_t fpSelectCountObjects(const FPSelect* select);

// 1 when a selected item is a group (not a clip group), else 0.
int fpSelectHasGroup(const FPSelect* select);
// For the Group and Ungroup commands: with mode 1, 0 when a selected item
// has members, else 1; otherwise, with `single` and one item selected,
// whether it has members; else 1.
int fpSelectCheckGroups(const FPSelect* select, int mode, int single);

// 1 when the one selected item's node is the first (the last) visual node
// of the page, and also when nothing is selected or the page is not
// loaded; 0 for more items than one or a group.
int fpSelectIsBottomMost(FPSelect* select, int32_t pageIndex);
int fpSelectIsTopMost(FPSelect* select, int32_t pageIndex);

// 1 when a selected item is a clipping path that paints nothing, or a clip
// group whose clipping path is no clipping mask.
int fpSelectHasClipPath(const FPSelect* select);
// 1 when a selected plain item's node is clipped by a path that paints nothing.
int fpSelectHasClipMember(const FPSelect* select);
// The clipping path of the first selected clip group that is no clipping
// mask, or null.
VisObj* fpSelectGetClipPath(const FPSelect* select);
// The first image or inline image among the selected items (group members
// depth first), or null.
VisObj* fpSelectGetFirstImage(const FPSelect* select);
// 1 when exactly one image or inline image is selected (group members
// counted), else 0.
int fpSelectIsSingleImage(const FPSelect* select);
// The node of the first selected item, or its first leaf's, passing over
// items that stand for text; null when there is none.
VisObj* fpSelectGetFirstObject(const FPSelect* select);
// 1 when the top-most selected node of the page is a path outside any
// group; 0 otherwise, nothing selected or the page not loaded.
int fpSelectTopIsPath(FPSelect* select, int32_t pageIndex);
// 1 when the selection's nodes on the page hold text, or a path that fills,
// clips and paints, strokes or paints nothing (paint code 10); else 0; the
// error code when the page is not loaded.
int fpSelectHasText(FPSelect* select, int32_t pageIndex);
// 1 when the one selected object is a two-segment path that starts with a
// moveto or goes on with a lineto and whose two points have the same x
// (vertical) or y (horizontal) within 0.0001.
int fpSelectIsVerticalLine(const FPSelect* select);
int fpSelectIsHorizontalLine(const FPSelect* select);
// 1 when `node` is a selected plain item's node or a leaf of a selected group.
int fpSelectContainsNode(const FPSelect* select, const VisObj* node);

// 1 when `point` (page space) hits the node of a selected item or a leaf of
// a selected group, on any page.
int fpSelectContainsPoint(const FPSelect* select, const FPPoint* point);
// 1 when the object a click at `point` takes (the top-most visual, visible,
// unlocked node that is no text) is selected; 0 also when the page is not
// loaded.
int fpSelectIsHit(FPSelect* select, int32_t pageIndex, const FPPoint* point);

// The union of the normalised boxes of the selected items of the page (a
// group's bounds; a clipping path or clipping text with the visual nodes of
// its group), in one rectangle shared by every call and overwritten by the
// next; all zero when nothing on the page is selected; null when the page
// is not loaded.
FPRect* fpSelectGetBBox(FPSelect* select, int32_t pageIndex);
// False when nothing on the page is selected. Otherwise `*rect` is the
// normalised union of the items' boxes (groups by their leaves up to and
// including a clipping mask with `recompute`, else by their bounds) and
// `*quad` its corners, or the node's own quadrilateral when one plain item
// is selected on the page.
bool fpSelectGetBoundsQuad(FPSelect* select, FPQuad* quad, int32_t pageIndex, int recompute, FPRect* rect);
// The matrix of the one selected plain object (text, path, image, galley),
// pointing into the node; in every other case a shared identity matrix.
FPMatrix* fpSelectGetMatrix(FPSelect* select);

// The colour-space kind the selection's visual nodes on the page share in
// their painted fills and strokes, 2 (DeviceRGB) when they differ, with
// `*components` 1, 3 or 4 for the gray, RGB and CMYK kinds (3 when they
// differ); any other kind gives 2 and 0 components. Nothing selected: 2,
// `*components` untouched. No nodes: 0. The page not loaded: its error.
int fpSelectGetColourModel(FPSelect* select, int32_t pageIndex, int* components);
// The fill and stroke colours common to the selection's nodes on the page
// (pointing into the nodes), their states (kSelectColourCommon, None,
// Mixed) and the common line width (-1 when they differ). Nothing is
// written when nothing is selected there. 0, or the page's error.
int fpSelectGetColours(FPSelect* select, int32_t pageIndex, FPColour** fill, FPColour** stroke, int* fillState,
                       int* strokeState, float* lineWidth);

// A new array (tag "fpSelectGetVisArray", freed by the caller with free) of
// the display nodes behind the selected items of `page`, `*count` of them:
// a group's leaves, and a clipping path (also among them) with the GSave
// before it and the GRestore that closes it. With `sort` the page is
// renumbered and the nodes sorted by sequence number. Null with a cleared
// error status when there is none, with error 19 "Too few objects in
// selection" when a clipping path's group never closes, or with error 4.
VisObj** fpSelectGetVisArray(FPSelect* select, FPPage* page, int32_t* count, int sort);
// A new array (tag "fpSelectGetDeleteDataArray", freed by the caller) of
// the selected nodes of `page` (a group's leaves) with the nodes they go
// back after, sorted by the node's sequence number. Null with a cleared
// error status when there is none, or with error 4.
VisNodePair* fpSelectGetDeleteDataArray(FPSelect* select, FPPage* page, int32_t* count);
// Calls `visit` with the node of every selected item, group leaves
// included, depth first; its first non-zero answer ends the walk and is
// returned. 0 otherwise.
int fpSelectVisitNodes(FPSelect* select, int (*visit)(VisObj* node, void* user), void* user);

// The document's change counter (moved by every undo push and pop and every
// change of the document); 0 without a document or selection.
uint32_t fpSelectGetChangeCount(const FPDoc* doc);
