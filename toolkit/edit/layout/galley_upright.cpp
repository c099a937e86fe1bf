// Galleys transformed with their characters and lines, and turned upright
// for justification and back.
#include <cmath>

#include "core/geometry/matrix.h"
#include "core/geometry/quad.h"
#include "core/geometry/transform.h"
#include "doc/content/vis_transform.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/page_own_space.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The result is the bounding box of the turned corners: a 10 by 2 rectangle becomes 2 by 10 at 90
// degrees, but about 8.5 by 8.5 at 45.
void transformRect(FPRect* rect, const FPMatrix* m) {
  FPQuad q;
  fpQuadFromRect(&q, rect);
  fpMatrixTransformQuad(&q, m, &q);
  fpQuadBBox(rect, &q);
}

void transformLine(TLine* line, const FPMatrix* m) {
  fpMatrixTransformXY(&line->originX, &line->originY, m, line->originX, line->originY);
  fpMatrixTransformQuad(&line->quad, m, &line->quad);
  transformRect(&line->dirtyRect, m);
  fpTLLineUpdateBox(line);
}

// The galleys of the story, each once per run of its lines.
template <typename Visit>
int forEachGalley(TLine* first, Visit visit) {
  // The runs are collected before the first visit. An error ends the walk, leaving later galleys
  // unvisited.
  for (const GalleyRun& run : tlStoryGalleyRuns(first))
    if (int rc = visit(run.galley)) return rc;
  return 0;
}

// Turns the galley by `degrees` about the origin, then measures its lines
// again.
int rotate(TextGalley* galley, double degrees) {
  FPMatrix m;
  // The fixed origin, rather than the galley's own middle, lets the turn back use the same point
  // even when layout has changed the box in between.
  const FPPoint centre = {0, 0};
  fpMatrixRotateAbout(&m, degrees * kPi / 180, &centre);
  if (int rc = fpTLGalleyTransform(galley->firstLine->page, galley, &m, 1)) return rc;
  tlReframeGalley(galley);
  return 0;
}

bool pageTurned(const FPPage* page) { return page->quadSpace && page->quadSpace->rotation != 0; }

}  // namespace

void fpGalleyResetLimits(TLine* line) {
  TextGalley* galley = line ? line->galley : nullptr;
  FPRect box;
  // A null line leaves the galley null too, and the box call is relied on to refuse it.
  if (!fpGalleyGetUprightBox(galley, &box)) return;
  for (TLine* l = line; tlInGalley(galley, l); l = l->next) {
    l->leftLimit = box.left;
    l->rightLimit = box.right;
    l->ownLimits = 0;
  }
}

// The characters go first because only they can fail: on an error the quad, box and lines are
// still untouched. The limits come last, as they are read from the new box.
int fpTLGalleyTransform(FPPage* page, TextGalley* galley, const FPMatrix* matrix, float widthScale) {
  for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next)
    for (int32_t i = 0; i < line->count; ++i)
      if (int rc = fpVisTransform(page, line->nodes[i], matrix, widthScale)) return rc;
  fpMatrixTransformQuad(&galley->node.obj.quad, matrix, &galley->node.obj.quad);
  // Taken from the new quad, not by transforming the old box, which would grow with each turn.
  fpQuadBBox(&galley->node.obj.bbox, &galley->node.obj.quad);
  for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next) transformLine(line, matrix);
  fpGalleyResetLimits(galley->firstLine);
  return 0;
}

int fpTLGalleysUpright(TLine* first) {
  return forEachGalley(first, [](TextGalley* galley) {
    const double angle = fpQuadAngle(&galley->node.obj.quad);
    // A tilt under one degree counts as upright: 0.6 is stored as 0 and not turned, while 12 is
    // stored and turned by -12.
    galley->angle = std::fabs(angle) < 1 ? 0 : static_cast<float>(angle);
    FPPage* page = galley->firstLine->page;
    // The page's own turn is put aside: the galley is laid out in page space.
    if (pageTurned(page)) {
      // A second galley on the same page finds quadSpace already null, so the saved space is not
      // overwritten.
      page->uprightSaved = page->quadSpace;
      page->quadSpace = nullptr;
    }
    if (galley->angle != 0) return rotate(galley, -galley->angle);
    // A galley that needs no turn must still be measured again in page space; rotate does this for
    // the others.
    if (page->uprightSaved) tlReframeGalley(galley);
    return 0;
  });
}

int fpTLGalleysBack(TLine* first) {
  return forEachGalley(first, [](TextGalley* galley) {
    FPPage* page = galley->firstLine->page;
    // The first galley visited on a page puts its space back, before any galley there is turned or
    // measured.
    if (page->uprightSaved) {
      page->quadSpace = page->uprightSaved;
      page->uprightSaved = nullptr;
    }
    const float angle = galley->angle;
    // Cleared once read, so that another call does not turn the galley again.
    galley->angle = 0;
    if (angle != 0) return rotate(galley, angle);
    if (pageTurned(page)) tlReframeGalley(galley);
    return 0;
  });
}
