#include "view/page_print.h"

#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "view/page_paint.h"

namespace {

int truncPixels(double value) { return value > 0 && value < 1e9 ? static_cast<int>(value) : 0; }

}  // namespace

PrintPlacement printPlacement(int printableWidth, int printableHeight, float boxWidth, float boxHeight) {
  const double pw = printableWidth, ph = printableHeight;
  int width, height;
  if (aspectFitsWidth(static_cast<float>(pw), static_cast<float>(ph), boxWidth, boxHeight)) {
    width = printableWidth;
    height = boxWidth > 0 ? truncPixels(boxHeight * pw / boxWidth) : 0;
  } else {
    height = printableHeight;
    width = boxHeight > 0 ? truncPixels(ph / boxHeight * boxWidth) : 0;
  }
  return {(printableWidth - width) / 2, (printableHeight - height) / 2, width, height};
}

bool documentAllowsPrinting(FPDoc* doc) {
  return doc && (fpDocOwnerPasswordValid(doc) || fpDocCanPrint(doc, nullptr));
}

int renderPrintPicture(FPDoc* doc, int index, int width, int maxHeight, PagePicture* picture) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return trvGetError();
  PageViewModel view;
  view.SetDocument(doc->pageCount, documentPageBoxes(doc));
  view.LoadPage(index);
  const float boxWidth = view.GetPageWidth();
  const float zoom = boxWidth > 0 ? static_cast<float>(width) / boxWidth : 1.0f;
  const int height = std::clamp(truncPixels(std::floor(double{view.GetPageHeight()} * zoom + 0.5)), 1, std::max(1, maxHeight));
  // A window of the picture's size: the page fills it without margins.
  view.SetClientSize(width, height);
  view.ZoomAt(zoom);
  view.ScrollToPosition(0, 0);
  *picture = PagePicture(width, height);
  const PagePaintSource source = {doc, page, nullptr, false};
  const int rc = RenderPage(view, source, {0, 0, width, picture->height()}, {picture, 0, 0});
  fpPageRelease(page);
  return rc;
}
