#include "doc/write/page_rewrite.h"

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"

int fpDocMarkPagesForRewrite(FPDoc* doc, int32_t count) {
  const int32_t last = count < 0 || count > doc->pageCount ? doc->pageCount : count;
  for (int32_t i = 0; i < last; ++i) {
    FPPage* page = fpDocGetPage(doc, i);
    if (!page) return trvGetError();
    // Read first, as a page an edit changed has been: the save's font step
    // sees what the page shows. A page that cannot be read keeps its content.
    fpPageParse(page);
    if (page->parsed) fpPageSetModified(page);
    trvClearError();
    fpPageRelease(page);
  }
  return 0;
}
