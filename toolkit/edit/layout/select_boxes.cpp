/*
 * Turns a selection into upright rectangles on one page, one for each visible line that has
 * selected characters there. Both ends are first looked up as story positions; the lines between
 * are then walked in story order, the first and last cut to the selected characters. The boxes
 * gather in a vector and reach the caller as a heap array with its count.
 */
#include <cstring>
#include <vector>

#include "core/base/alloc.h"
#include "core/geometry/rect.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_internal.h"
#include "edit/layout/select_lines.h"

namespace {

// The union of the boxes of the line's characters from..to, upright.
FPRect charsBox(TLine* line, int32_t from, int32_t to) {
  FPRect box = line->nodes[from]->bbox;
  for (int32_t i = from + 1; i <= to; ++i) fpRectUnion(&box, &box, &line->nodes[i]->bbox);
  tlRectToUpright(line->page, &box);
  return box;
}

// An empty vector gives null, and the count is written only once the copy exists, so on a null
// result it keeps the 0 set by the caller.
FPRect* heapCopy(const std::vector<FPRect>& boxes, int32_t* count) {
  if (boxes.empty()) return nullptr;
  auto* out = static_cast<FPRect*>(trvMalloc(sizeof(FPRect) * boxes.size(), "fpTLSelectionGetBBoxes"));
  if (!out) return nullptr;
  std::memcpy(out, boxes.data(), sizeof(FPRect) * boxes.size());
  *count = static_cast<int32_t>(boxes.size());
  return out;
}

}  // namespace

FPRect* fpTLSelectionGetBBoxes(TLSelect* selection, int32_t pageIndex, int32_t* count) {
  *count = 0;
  TLPos start, end;
  if (!selection || !tlFindPos(selection->line, selection->start, &start) ||
      !tlFindPos(selection->line, selection->end, &end))
    return nullptr;
  std::vector<FPRect> boxes;
  const TextGalley* lastGalley = nullptr;
  for (TLine* l = start.line; l; l = l->next) {
    const int32_t from = l == start.line ? start.index : 0;
    // An empty line between the ends gets from 0 and to -1, and the test from <= to drops it
    // before charsBox reads a node.
    const int32_t to = l == end.line ? end.index : l->count - 1;
    if (l->page && l->page->index == pageIndex && from <= to && !fpTLLineIsInvisible(l)) {
      FPRect box = charsBox(l, from, to);
      // This points into the vector, so it must not be used after the push_back below. With a
      // bottom of 88 above, a box from 90 down to 78 is cut to start at 88; one that does not
      // reach below 88 stays as it is.
      const FPRect* above = boxes.empty() ? nullptr : &boxes.back();
      // Lines of one galley that overlap are shown as stacked bands.
      if (above && l->galley == lastGalley && box.top > above->bottom && box.bottom < above->bottom)
        box.top = above->bottom;
      boxes.push_back(box);
      lastGalley = l->galley;
    }
    if (l == end.line) break;
  }
  return heapCopy(boxes, count);
}

FPRect* fpTLSelectionBoxes(TLSelect* selection, int32_t pageIndex, int32_t* count) {
  TLine* line = nullptr;
  int32_t index = 0;
  *count = 0;
  if (!fpTLSelectGetStart(selection, &line, &index)) return nullptr;
  return fpTLSelectionGetBBoxes(selection, pageIndex, count);
}

int fpTLSelectHasInvisibleLine(TLSelect* selection) {
  return fpTLSelectForEachLine(selection, [](TLine* line, void*) { return line->count > 0 && fpTLLineIsInvisible(line) ? 1 : 0; },
                               nullptr);
}
