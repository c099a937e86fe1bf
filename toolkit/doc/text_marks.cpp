/*
 * Tests on the low four bits of a render mode, and an exact-match marker for unplaced characters.
 */
#include "doc/text_marks.h"

#include "doc/vis_obj.h"

namespace {

int modeOf(const VisObj* node) { return fpVisText(node)->renderMode & 0x0F; }

}  // namespace

int fpTextIsFilled(const VisObj* node) {
  int mode = modeOf(node);
  return mode == 0 || mode == 2 || mode == 4 || mode == 6 ? 1 : 0;
}

int fpTextIsStroked(const VisObj* node) {
  int mode = modeOf(node);
  return mode == 1 || mode == 2 || mode == 5 || mode == 6 ? 1 : 0;
}

// The marker is an inverted box, x0 above x1 and y0 above y1; change its values here and in
// fpTextMarkUnplaced together.
int fpTextBBoxIsUnset(const FPCharEntry* entry) {
  return entry->x0 == 99 && entry->y0 == 98 && entry->x1 == 97 && entry->y1 == 96 ? 1 : 0;
}

FPCharEntry* fpTextMarkUnplaced(FPCharEntry* entry) {
  entry->x0 = 99;
  entry->y0 = 98;
  entry->x1 = 97;
  entry->y1 = 96;
  return entry;
}
