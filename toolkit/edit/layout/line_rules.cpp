/*
 * Runs decoration detection over a range of lines, or returns 0 when there is no first line or
 * undo is suspended.
 */
#include "edit/layout/line_rules_internal.h"

#include "doc/page/page_record.h"
#include "edit/decor/decorations.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"

int tlLinesTakeRules(TLine* first, TLine* last) {
  FPDoc* doc = first ? first->page->doc : nullptr;
  if (!doc || !doc->select || fpSelectUndoIsSuspended(doc->select)) return 0;
  TextUndoOn on(doc);
  return fpTLLinesDetectDecorations(first, last);
}
