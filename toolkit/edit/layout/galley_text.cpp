/*
 * Moves text between line runs by cutting a selection and inserting its nodes elsewhere, with
 * tlLastTextLine finding where the selection ends.
 */
#include <cstdlib>

#include "core/base/error_status.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/text_select.h"

TLine* tlLastTextLine(TLine* from, TLine* last) {
  TLine* found = nullptr;
  for (TLine* line = from; line; line = line == last ? nullptr : line->next)
    if (line->count > 0) found = line;
  return found;
}

int tlMoveTextToStart(TLine* from, TLine* last, TLine* target, int32_t slots) {
  while (from != last && from->count == 0) from = from->next;
  TLine* to = tlLastTextLine(from, last);
  if (!to) return 0;
  TLSelect* selection = fpTLSelectFromPositions(from, 0, to, to->count - 1);
  if (!selection) return trvGetError();
  TLNodeList* list = fpTLCut(selection);
  std::free(selection);
  if (!list) return trvGetError();
  fpTLNodeListKeepNodes(list);
  // The slots are opened first, so the inserted text does not run into the target's old text.
  int rc = fpTLShiftLinesDown(target, slots);
  if (rc == 0) rc = fpTLInsertNodes(target, 0, list);
  fpTLNodeListFree(list);
  return rc;
}
