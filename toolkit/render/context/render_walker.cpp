#include "render/context/render_walker.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"
#include "render/ops/render_hooks.h"

Render* renderNew(FPDoc* document, FPPage* page, const RenderOps* operations) {
  if (!document || !page) return nullptr;
  auto* walker = static_cast<Render*>(trvMalloc(sizeof(Render), "Render"));
  if (!walker) return nullptr;
  std::memset(walker, 0, sizeof *walker);
  walker->document = document;
  walker->page = page;
  walker->ops = *operations;
  return walker;
}

int renderPrepare(Render* walker) {
  walker->parseError = 0;
  walker->list = fpPageGetVisList(walker->page, &walker->parseError);
  walker->mediaBox = *fpPageGetMediaBox(walker->page);
  walker->cropBox = *fpPageGetCropBox(walker->page);
  // A read that failed before the page's list was complete or marked
  // incomplete leaves nothing that may be drawn: the page is drawn blank,
  // and the render reports the read's error once the picture is written.
  if (walker->parseError && !walker->page->parsed) {
    walker->list = nullptr;
    return 0;
  }
  int rc = renderInstallDecorations(walker->page);
  // The decorations may have changed the list's first node.
  if (rc == 0) walker->list = walker->page->listHead.next;
  return rc;
}

void renderFree(Render* walker) {
  if (!walker) return;
  if (walker->document && walker->page) renderFreeDecorations(walker->page);
  std::free(walker);
}
