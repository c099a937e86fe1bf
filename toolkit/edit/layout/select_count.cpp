/*
 * Builds a selection of n characters by stepping n - 1 times forward from a position, across
 * lines, and stops early where the story ends.
 */
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"

int fpTLSelectSetFromCount(TLSelect* selection, TLine* line, int32_t index, int32_t n) {
  // A count of 0 selects the characters before the index: index 5 with n 0 becomes index 0 with n
  // 5.
  if (n == 0) {
    n = index;
    index = 0;
  }
  if (!selection || !line || n <= 0 || index < 0 || index >= line->count) return 0;
  TLine* endLine = line;
  int32_t endIndex = index;
  for (int32_t k = 1; k < n; ++k) {
    TLine* l = nullptr;
    int32_t i = 0;
    if (!fpTLNextPos(&l, &i, endLine, endIndex)) break;
    endLine = l;
    endIndex = i;
  }
  *selection = {line, line->nodes[index], endLine->nodes[endIndex]};
  return 1;
}
