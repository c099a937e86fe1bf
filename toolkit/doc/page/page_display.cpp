/*
 * Parses a page on demand through fpPageGetVisList, on which the collecting and counting functions
 * build.
 */
#include "doc/page/page_display.h"

#include "core/base/error_status.h"
#include "doc/page/page_list.h"
#include "doc/page/page_parse.h"
#include "doc/content/vis_flags.h"

VisObj* fpPageGetVisList(FPPage* page, int* errorOut) {
  int rc = page ? fpPageParse(page) : trvSetError(kErrInvalidArgument, "fpPageGetVisList: no page");
  if (rc == 0) trvClearError();
  if (errorOut) *errorOut = rc;
  // The list head is returned even when parsing failed, so callers must look at the error code and
  // not just the pointer.
  return page ? page->listHead.next : nullptr;
}

VisObj** fpPageCollectVisObjects(FPPage* page, int32_t* countOut) {
  if (countOut) *countOut = 0;
  int rc = 0;
  VisObj* first = fpPageGetVisList(page, &rc);
  return rc == 0 ? fpPageGetVisObjects(first, countOut) : nullptr;
}

int32_t fpPageCountTextObjects(FPPage* page, int32_t* drawnOut) {
  if (drawnOut) *drawnOut = 0;
  int rc = 0;
  VisObj* first = fpPageGetVisList(page, &rc);
  if (rc != 0) return -1;
  int32_t count = 0, drawn = 0;
  for (const VisObj* n = first; n; n = n->next) {
    if (n->kind != kVisText || fpVisIsControlText(n)) continue;
    const VisText* text = fpVisText(n);
    ++count;
    // Only the low four bits hold the mode: 0x13 counts as mode 3 and is drawn only with
    // kTextInvisible set.
    if ((text->renderMode & 0x0F) != 3 || (text->textFlags & kTextInvisible)) ++drawn;
  }
  if (drawnOut) *drawnOut = drawn;
  return count;
}
