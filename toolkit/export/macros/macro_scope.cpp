#include "export/macros/macro_scope.h"

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"

int macroNeedsDocument(const char* name) {
  if (trvGetActiveDoc()) return 0;
  return trvSetError(kErrNotInScope, "%s macro out of scope, no active document", name);
}

int macroNeedsPage(const char* name) {
  if (int rc = macroNeedsDocument(name)) return rc;
  if (macroCurrentPage()) return 0;
  return trvSetError(kErrNotInScope, "%s macro out of scope, no active page", name);
}

TRVPage* macroCurrentPage() {
  TRVDoc* doc = trvGetActiveDoc();
  if (!doc || doc->currentPage < 0 || doc->currentPage >= doc->pageCount) return nullptr;
  return doc->pages[doc->currentPage];
}
