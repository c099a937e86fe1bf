/*
 * Takes pages one at a time through load, parse, mark, unparse and release.
 */
#include "doc/page_rewrite.h"

#include "core/error_status.h"
#include "doc/page.h"
#include "doc/page_parse.h"
#include "doc/page_state.h"

int fpDocMarkPagesForRewrite(FPDoc* doc, int32_t count) {
  // A count above the page total is cut to it: 500 for 12 pages gives 12.
  const int32_t last = count < 0 || count > doc->pageCount ? doc->pageCount : count;
  for (int32_t i = 0; i < last; ++i) {
    FPPage* page = fpDocGetPage(doc, i);
    if (!page) return trvGetError();
    // A parse failure leaves the page incomplete, and so unmarked.
    fpPageParse(page);
    if (fpPageIsComplete(page)) fpPageSetModified(page);
    fpPageUnparse(page);
    fpPageRelease(page);
  }
  trvClearError();
  return 0;
}
