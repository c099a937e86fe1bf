/*
 * Checks the scope a macro needs and runs an expansion nested inside another, all around the one
 * active document. The page check runs the document check first, then relies on macroCurrentPage
 * to turn the document's current page into a page or null. The nested expansion borrows that same
 * active state and puts it back.
 */
#include "export/macros/macro_scope.h"

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/output/layout_text.h"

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
  // A current page of -1 (document scope) or one at or past pageCount gives null, so the array is
  // not indexed outside its range.
  if (!doc || doc->currentPage < 0 || doc->currentPage >= doc->pageCount) return nullptr;
  return doc->pages[doc->currentPage];
}

char16_t* expandInDocumentScope(const char16_t* text) {
  TRVDoc* doc = trvGetActiveDoc();
  if (!doc) {
    trvSetError(kErrNotInScope, "No active document");
    return nullptr;
  }
  TRVStyle* style = trvGetActiveStyle();
  const int32_t page = doc->currentPage;
  int length = 0;
  char16_t* expanded = trvDocExpandText(doc, style, text, &length);
  // Put back even when the expansion gave null, so that the enclosing macro goes on with its own
  // page, document and style.
  doc->currentPage = page;
  trvSetActiveDoc(doc);
  trvSetActiveStyle(style);
  return expanded;
}
