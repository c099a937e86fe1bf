/*
 * Gives content operators their page; a null document fails like one without a current page.
 */
#include "doc/content/content_page.h"

#include "core/base/error_status.h"

FPPage* fpContentPage(FPDoc* doc, const char* opName) {
  if (doc && doc->currentPage) return doc->currentPage;
  trvSetError(kErrNotReady, "No page for content operator '%s'", opName);
  return nullptr;
}
