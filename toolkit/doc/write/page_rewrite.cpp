#include "doc/write/page_rewrite.h"

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"

int fpDocMarkPagesForRewrite(FPDoc* doc, int32_t count) {
  const int32_t last = count < 0 || count > doc->pageCount ? doc->pageCount : count;
  for (int32_t i = 0; i < last; ++i) {
    FPPage* page = fpDocGetPage(doc, i);
    if (!page) return trvGetError();
    fpPageSetModified(page);
    fpPageRelease(page);
  }
  return 0;
}
