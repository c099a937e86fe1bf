/*
 * Turns pointer facts into a drop kind, and a pointer height into a direction and a tick interval
 * that dragScrollsOnTick then tests on each timer tick.
 */
#include "shell/bookmark_drop.h"

#include <algorithm>

namespace {

constexpr int kEdgeZone = 10;
constexpr int kStepDistance = 20;
constexpr int kSlowestStep = 6;

// 19 pixels give 6, 20 give 5, and from 100 on the result stays 1.
int stepFor(int beyond) { return std::max(1, kSlowestStep - beyond / kStepDistance); }

}  // namespace

BookmarkDrop bookmarkDropFor(const BookmarkDropPlace& place) {
  if (!place.hasTarget || place.targetInDragged) return BookmarkDrop::None;
  if (place.onLabel) return place.targetIsParent ? BookmarkDrop::None : BookmarkDrop::Child;
  return BookmarkDrop::Sibling;
}

DragScroll dragScrollFor(int y, int top, int bottom) {
  if (y < top + kEdgeZone) return {-1, stepFor(top + kEdgeZone - y)};
  if (y > bottom - kEdgeZone) return {1, stepFor(y - bottom + kEdgeZone)};
  return {};
}

bool dragScrollsOnTick(const DragScroll& scroll, int tick) {
  // The step test must come before the remainder, which would otherwise divide by zero.
  return scroll.direction != 0 && scroll.step > 0 && tick % scroll.step == 0;
}
