/*
 * Swaps a turned page's frame for the page's own space while an object of the class here lives,
 * and puts it back afterwards. The constructors pick the pages, take away the `quadSpace` of those
 * whose text mostly runs level, and remember it; the destructor restores it. The galleys are
 * measured again after either swap, so that boxes, baselines and limits match the frame in force.
 */
#include "edit/layout/page_own_space.h"

#include <cmath>

#include "core/geometry/quad.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_step.h"

namespace {

// Whether most of the page's text runs level in its own space (a page
// turned by its /Rotate alone) rather than level as shown (content drawn
// turned back against the /Rotate).
bool levelInOwnSpace(const FPPage* page) {
  int level = 0, other = 0;
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText) continue;
    const double angle = fpQuadAngle(&node->quad);
    (std::fabs(angle) < 1 || std::fabs(std::fabs(angle) - 180) < 1 ? level : other) += 1;
  }
  // A tie or a page without text gives false, which leaves the page's frame alone.
  return level > other;
}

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
  // A null `quadSpace` also marks a page put aside already, so it is kept once and the outer
  // object restores it.
  if (!page->quadSpace || page->quadSpace->rotation == 0 || !levelInOwnSpace(page)) return;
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
