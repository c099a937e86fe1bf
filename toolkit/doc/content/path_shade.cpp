// sh: a path node standing for a shading painted over the area in force.
#include <algorithm>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "doc/content/content_operators.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/filters/stream_record.h"
#include "core/geometry/transform.h"
#include "doc/content/content_page.h"
#include "doc/content/extgstate.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_list.h"
#include "doc/page/page_resources.h"
#include "doc/content/path_build.h"
#include "doc/colour/colour_space.h"
#include "doc/page/rect_array.h"

namespace {

// The FormStart of the innermost form being run, or null.
VisObj* openForm(FPPage* page) {
  int closed = 0;
  for (VisObj* node = page->tail; node && node != &page->listHead; node = node->prev) {
    if (node->kind == kVisFormEnd) ++closed;
    if (node->kind == kVisFormStart && closed-- == 0) return node;
  }
  return nullptr;
}

// The box, in page space, of the form being run: its /BBox mapped by the
// matrix it was invoked with. False when no form is run or it has no box.
bool formBox(FPPage* page, FPRect* box) {
  if (page->formResourcesTop < 0) return false;
  VisObj* start = openForm(page);
  if (!start) return false;
  const VisForm* form = fpVisForm(start);
  FPObj* bbox = form->formStream ? fpDictFind(form->formStream->dict, "BBox") : nullptr;
  FPRect local;
  if (!bbox || fpRectFromArrayObj(&local, bbox) != 0) return false;
  FPQuad quad;
  fpQuadFromRect(&quad, &local);
  fpMatrixTransformQuad(&quad, &form->invokeMatrix, &quad);
  fpQuadBBox(box, &quad);
  return true;
}

// Where the shading paints: the clip in force; without one, the form's box
// or the page's visible area.
void paintArea(FPPage* page, FPRect* box) {
  if (const VisObj* clip = page->gstate.clipPath) {
    *box = clip->bbox;
    return;
  }
  if (formBox(page, box)) return;
  *box = page->cropBox;
}

int setShading(FPPage* page, VisPath* path, FPName* name) {
  FPDict* found = nullptr;
  FPObj* shading = fpPageLookupResource(page, "Shading", name->text, &found);
  FPDict* dict = nullptr;
  FPStream* stream = nullptr;
  if (shading && shading->type == kObjDict) dict = shading->v.dict;
  if (shading && shading->type == kObjFile && shading->v.stream) {
    stream = shading->v.stream;
    dict = stream->dict;
  }
  if (!dict) return trvSetError(kErrNoSuchObject, "shading dictionary in shading resources");
  FPColour& fill = path->fill;
  fill.space = kSpaceShade;
  fill.count = 3;
  FPColourSpaceInfo info = fpColourInfo(fill);
  info.resKind = kSpaceShade;
  info.patternName = name;
  info.patternDict = dict;
  info.patternStream = stream;
  info.resDict = found;
  return fpColourSetInfo(page, &fill, info);
}

}  // namespace

int fpfShade(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "sh");
  if (!page) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand || operand->type != kObjName)
    return trvSetError(kErrNoSuchObject, "shade fill operator with no name");
  FPName* name = operand->v.name;
  VisObj* node = fpVisAlloc(page->chain, kVisPath);
  if (!node) return trvGetError();
  VisPath* path = fpVisPath(node);
  if (int rc = setShading(page, path, name)) return rc;
  FPRect box;
  paintArea(page, &box);
  node->bbox = box;
  fpRectNormalise(&box);
  fpQuadFromRect(&node->quad, &box);
  float corners[4] = {box.left, box.bottom, box.right, box.top};
  auto* segment = static_cast<PathOp*>(trvChainAllocr(page->chain, pathOpSize(4)));
  if (!segment) return trvGetError();
  segment->header = pathOpHeader(kPathRect, 4);
  segment->next = nullptr;
  std::copy(corners, corners + 4, segment->values);
  path->segments = segment;
  path->paintCode = kPaintShading;
  path->lineWidth = path->setLineWidth = 1;
  path->ctm = page->gstate.ctm;
  node->clipParent = page->gstate.clipPath;
  // The shading paints under the ExtGState in force (its alpha, blend mode,
  // soft mask) as every other node does: the node keeps it, or content
  // written from the list would paint it under another.
  if (int rc = fpVisSetExtGState(page, node)) return rc;
  fpPageAppendVisObject(page, node);
  fpPageClearPath(page);
  return 0;
}
