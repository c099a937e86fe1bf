#include "support/text_pages/text_page_filter.h"

#include "core/objects/dict_find.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"

namespace folvo::test {

namespace {

// Patterns and shadings are not drawn yet; calibrated colours are mapped to
// grey differently from poppler.
bool paintedLater(const FPColour& colour) {
  return colour.space == kSpacePattern || colour.space == kSpaceShade || colour.space == kSpaceCalGray ||
         colour.space == kSpaceCalRGB;
}

// True when the page shows text and nothing whose drawing waits for later work.
bool textOnly(FPPage* page) {
  int error = 0;
  bool text = false;
  for (VisObj* node = fpPageGetVisList(page, &error); node; node = node->next) {
    if (node->kind == kVisImage || node->kind == kVisInlineImage) return false;
    if (node->kind == kVisText) {
      text = true;
      if (paintedLater(fpVisText(node)->fill) || paintedLater(fpVisText(node)->stroke)) return false;
    }
    if (node->kind == kVisPath && (paintedLater(fpVisPath(node)->fill) || paintedLater(fpVisPath(node)->stroke)))
      return false;
  }
  return text;
}

}  // namespace

bool textPageToCompare(FPPage* page) {
  return fpPageGetRotation(page) == 0 && !fpDictFind(page->dict, "Annots") && textOnly(page);
}

}  // namespace folvo::test
