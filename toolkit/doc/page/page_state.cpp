#include "doc/page/page_state.h"

#include "doc/model/change_state.h"

int32_t fpPageIsModified(const FPPage* page) { return page ? page->modified : 0; }

void fpPageSetModified(FPPage* page) {
  if (!page) return;
  page->modified++;
  fpDocSetModified(page->doc);
}

void fpPageClearModified(FPPage* page) {
  if (page) page->modified = 0;
}

int fpPageIsParsed(const FPPage* page) { return page ? page->parsed : 0; }
