#pragma once
// The bookmark pane's drag rules: where a dragged bookmark lands, and how
// fast the tree scrolls while the pointer is held beyond its top or bottom.

enum class BookmarkDrop { None, Child, Sibling };

struct BookmarkDropPlace {
  bool hasTarget = false;       // the pointer is over a bookmark
  bool onLabel = false;         // over its title (else elsewhere on its row)
  bool targetInDragged = false;  // the target is the dragged bookmark or lies in its branch
  bool targetIsParent = false;   // the target is the dragged bookmark's parent
};

// A drop on a title makes the bookmark the target's last child; anywhere
// else on the row puts it after the target. Nothing moves without a target,
// into the dragged branch itself, or as a child of the parent it has.
BookmarkDrop bookmarkDropFor(const BookmarkDropPlace& place);

// The scrolling of one drag-timer tick: direction -1 (up), 1 (down) or 0,
// and the tree scrolls one line on every `step`-th tick: every 6th within
// 20 pixels of the edge, one tick faster for each 20 pixels farther, at
// most every tick. `y`, `top` and `bottom` are client coordinates; the
// scroll starts 10 pixels inside either edge.
struct DragScroll {
  int direction = 0;
  int step = 0;
};
DragScroll dragScrollFor(int y, int top, int bottom);
// True when tick `tick` (counted from 1) scrolls.
bool dragScrollsOnTick(const DragScroll& scroll, int tick);
