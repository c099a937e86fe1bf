/*
 * Walks a selection and stamps each character's node before marking its line and page, so a failed
 * stamp ends the walk with that line unmarked.
 */
#include "edit/decor/select_mark_changed.h"

#include "doc/content/vis_changes.h"
#include "doc/page/page_state.h"
#include "edit/layout/lines.h"

namespace {

int markChanged(VisObj* node, TLine* line, void*) {
  if (int rc = fpVisMarkChanged(line->page->doc, node)) return rc;
  fpTLLineMarkChanged(line);
  fpPageSetModified(line->page);
  return 0;
}

}  // namespace

int fpTLSelectMarkChanged(TLSelect* selection) {
  return selection ? fpTLSelectForEachChar(selection, markChanged, nullptr) : 0;
}
