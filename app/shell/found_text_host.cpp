/*
 * Merges the line boxes of a found text into one rectangle. The first box seeds the result because
 * an all-zero start would pull in the page origin, and top takes the maximum since y grows upward.
 */
#include "shell/found_text_host.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "edit/layout/select_lines.h"

FPRect foundTextBox(TLSelect* found, int32_t page) {
  int32_t count = 0;
  std::unique_ptr<FPRect, decltype(&std::free)> boxes(fpTLSelectionGetBBoxes(found, page, &count), &std::free);
  FPRect box{};
  for (int32_t i = 0; i < count; ++i) {
    const FPRect& r = boxes.get()[i];
    if (i == 0) {
      box = r;
      continue;
    }
    box.left = std::min(box.left, r.left);
    box.right = std::max(box.right, r.right);
    box.top = std::max(box.top, r.top);
    box.bottom = std::min(box.bottom, r.bottom);
  }
  return box;
}

