/*
 * Converts a rectangle from layout space to page space and has the text-layout engine create the
 * frame there.
 */
#include "export/find/page_text_frame.h"

#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "edit/layout/galleys.h"

TLine* trvPageNewTextFrame(TRVPage* layoutPage, const FPRect* rect, FPFont* font, float size) {
  if (!layoutPage || !layoutPage->pdfPage || !rect) {
    trvSetError(kErrInvalidArgument, "trvPageNewTextFrame");
    return nullptr;
  }
  FPRect onPage = *rect;
  // Converts the copy in place; without a quad space the rectangle is used unchanged.
  if (layoutPage->quadSpace) quadSpaceRectToPage(layoutPage->quadSpace, &onPage);
  return fpTLNewTextFrame(layoutPage->pdfPage, &onPage, font, size, layoutPage);
}
