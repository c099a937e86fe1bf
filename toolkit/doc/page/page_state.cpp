/*
 * Tells whether a page's list still matches its content by comparing the undo step noted at the
 * first change with the present undo state.
 */
#include "doc/page/page_state.h"

#include "doc/model/change_state.h"
#include "doc/model/select_hooks.h"

int32_t fpPageIsModified(const FPPage* page) { return page ? page->modified : 0; }

namespace {

// A page made apart from any document (as the list's own tests make them)
// has no undo to stand to.
const FPSelect* selectOf(const FPPage* page) { return page->doc ? page->doc->select : nullptr; }

}  // namespace

void fpPageSetModified(FPPage* page) {
  if (!page) return;
  uint32_t step = 0;
  const int kind = docSelectEditStep(selectOf(page), &step);
  if (page->modified == 0) {
    page->readStep = step;
    page->changeStep = kNoUndoStep;
    page->unrecorded = 0;
  }
  if (kind == kEditUnrecorded) page->unrecorded = 1;
  if (kind == kEditRecorded) page->changeStep = step;
  page->modified++;
  fpDocSetModified(page->doc);
}

void fpPageSetContentWritten(FPPage* page) {
  if (!page) return;
  fpPageSetModified(page);
  // Must follow the call above, which resets the flag when this is the first change.
  page->unrecorded = 1;
}

void fpPageClearModified(FPPage* page) {
  if (!page) return;
  page->modified = 0;
  page->unrecorded = 0;
}

int fpPageIsEdited(const FPPage* page) {
  if (!page || !page->modified) return 0;
  // With readStep 5 and undo state 6 the page is edited; undone back to 5 it is not, unless
  // unrecorded is set.
  return page->unrecorded || page->readStep != docSelectUndoState(selectOf(page)) ? 1 : 0;
}

int fpPageIsParsed(const FPPage* page) { return page ? page->parsed : 0; }
