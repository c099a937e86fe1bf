#include "edit/layout/page_own_space.h"

#include "doc/page/page_record.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_step.h"

namespace {

void reframePage(FPPage* page) {
  for (TextGalley* galley = page->galleys; galley; galley = galley->next)
    if (galley->firstLine) tlReframeGalley(galley);
}

}  // namespace

void tlReframeGalley(TextGalley* galley) {
  FPPage* page = galley->firstLine->page;
  for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next) {
    fpTLLineUpdateBox(line);
    FPPoint origin = {line->originX, line->originY};
    tlPointToUpright(page, &origin);
    line->baseline = origin.y;
  }
  fpGalleyResetLimits(galley->firstLine);
}

TLPageOwnSpace::TLPageOwnSpace(TLine* line) {
  TLine* first = line ? fpTLFirstLine(line) : nullptr;
  if (!first) return;
  for (FPPage* page : tlGalleyPages(tlStoryGalleys(first))) putAside(page);
}

TLPageOwnSpace::TLPageOwnSpace(FPPage* page) {
  if (page) putAside(page);
}

void TLPageOwnSpace::putAside(FPPage* page) {
  if (!page->quadSpace || page->quadSpace->rotation == 0) return;
  kept_.push_back({page, page->quadSpace});
  page->quadSpace = nullptr;
  reframePage(page);
}

TLPageOwnSpace::~TLPageOwnSpace() {
  for (const Kept& k : kept_) {
    k.page->quadSpace = k.space;
    reframePage(k.page);
  }
}
