#pragma once
// Clip groups: a clipping path and every node after it up to and including
// the GRestore that closes the save level in which the clip was set. Each
// member's clipParent is the clipping path; a clip inside a group starts a
// nested group. A null node answers 0.
#include <vector>

#include "doc/page/page_record.h"

// A path with paint code 18 to 23.
int fpVisIsClipPath(const VisObj* node);
// A path with paint code 18 or 19 (W n, W* n).
int fpVisIsClipOnly(const VisObj* node);
// A clipping path, or a text node in render mode 7.
int fpVisIsClipping(const VisObj* node);
// A gradient path: paint code 20 to 23, or marked for restriping.
int fpVisIsClippingMask(const VisObj* node);

// Sets the clip parents from `first` through `end` (null: the end of the
// list): `first` heads the walk's group when it is a clipping path, every
// clipping path met starts a nested group that runs to the GRestore closing
// its level, or to the end of the list when none does. When `end` is a
// clipping path its group is handled too. Returns the last node handled;
// null for a null `first`.
VisObj* fpVisSetClipParents(VisObj* first, VisObj* end);

// A clipping node and the box of its group's visual nodes after it.
struct ClipRunBox {
  VisObj* clip;
  FPRect run;  // as fpVisRunBBox from the node after `clip` to fpVisClipGroupEnd(clip)
};

// The run box of every clipping node (fpVisIsClipping) from `first` to the
// end of the list, in list order, found in one walk: a group's box is
// handed to the group around it when it closes, so groups nested n deep cost
// n steps, not n squared. Empty for a null `first`.
std::vector<ClipRunBox> fpVisClipRunBoxes(VisObj* first);

// Makes the path a black hairline outline (paint code 15, width 0, stroke
// DeviceRGB 0 0 0) and moves it right after the GRestore that closes the
// save level it stands in, when there is one.
void fpPathUnclip(VisObj* node, FPPage* page);

// Clips the first `count` - 1 nodes by the last one: the last becomes an
// even-odd clip (W* n) with a new GSave before it, the other nodes are
// moved after it in array order and a new GRestore closes them. The new
// nodes come from the page's chain. Clip parents are left for
// fpVisSetClipParents. 0, error 24 "No clipping path" for no nodes or a
// last node that is no path, or 4 (nothing changed then).
int fpPageMakeClipGroup(FPPage* page, VisObj* const* nodes, int count);
