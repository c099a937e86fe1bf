// q and Q: save and restore the graphics state, marking each in the list.
#include "core/base/error_status.h"
#include "doc/content/content_operators.h"
#include "core/base/trace.h"
#include "doc/content/content_page.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page_list.h"

namespace {

int appendMarker(FPPage* page, int kind) {
  VisObj* node = fpVisAlloc(page->chain, kind);
  if (!node) return trvGetError();
  fpPageAppendVisObject(page, node);
  return 0;
}

}  // namespace

int fpfGSave(FPDoc* doc) {
  if (int rc = fpvGStatePush(doc)) return rc;
  return appendMarker(doc->currentPage, kVisGSave);
}

int fpfGRestore(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "Q");
  if (!page) return trvGetError();
  // Real files end with more Q than q; the extra ones change nothing.
  if (!fpvGStatePop(doc)) {
    trvTrace("Q without a saved state ignored\n");
    return 0;
  }
  return appendMarker(page, kVisGRestore);
}
