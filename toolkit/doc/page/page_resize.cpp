/*
 * Scales a page, its visible content and its boxes about the lower left corner of the MediaBox,
 * which stays where it is. Arguments, new size, permission and a complete parse are checked before
 * anything is scaled. The content is then recorded for undo and transformed, and only after that
 * are the boxes written to the dictionary and copied to the page record.
 */
#include "doc/page/page_resize.h"

#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/objects/dict_find.h"
#include "doc/copy/page_permissions.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_transform.h"
#include "doc/model/select_hooks.h"
#include "doc/page/page_display.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/page/rect_array.h"

namespace {

// The finite test turns away infinity, which the comparison alone would let through.
bool positiveScale(float s) { return std::isfinite(s) && s > 0; }

// A box written where it belongs to this page alone: into the page's own
// direct array, else as a new array of the page.
int putBox(FPDict* pageDict, const char* key, const FPRect& box) {
  // Looked up as stored, without following a reference: an array reached through one may serve
  // other pages too, so the page gets its own instead.
  FPObj* own = fpDictFindStored(pageDict, key);
  if (own && own->type == kObjArray) return fpRectToArray(&box, own->v.array);
  return fpDictPutRect(pageDict, key, &box);
}

// The visual nodes that meet the MediaBox scale with the page; the
// selection records them for undo first, with the page's boxes.
int scaleContent(FPPage* page, FPSelect* select, const FPMatrix& matrix) {
  // Line widths take the geometric mean of both scales: 4 across and 1 up gives 2.
  const float widthScale = std::sqrt(matrix.a * matrix.d);
  std::vector<VisObj*> nodes;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    const FPRect* box = fpVisGetBBox(n);
    if (fpVisIsVisual(n) && box && fpRectOverlap(box, &page->mediaBox)) nodes.push_back(n);
  }
  const auto count = static_cast<int32_t>(nodes.size());
  if (int rc = docSelectRecordResize(select, page, nodes.data(), count, &matrix, widthScale)) return rc;
  for (VisObj* n : nodes)
    if (int rc = fpVisTransform(page, n, &matrix, widthScale)) return rc;
  return 0;
}

}  // namespace

int fpPageResize(FPPage* page, FPSelect* select, float sx, float sy) {
  if (!page) return trvSetError(kErrTypeCheck, "No page to resize");
  if (!positiveScale(sx) || !positiveScale(sy)) return trvSetError(kErrOutOfRange, "Page scale must be positive");
  const FPRect media = page->mediaBox;
  const float left = media.left, bottom = media.bottom;
  const FPRect newMedia = {bottom + sy * (media.top - bottom), left, bottom, left + sx * (media.right - left)};
  if (int rc = fpRectCheckPageArea(&newMedia, "Resized page", 1)) return rc;
  if (int rc = fpDocCheckAssemblePermission(page->doc)) return rc;
  int rc = 0;
  fpPageGetVisList(page, &rc);
  if (rc) return rc;
  // Content that was not read could not be scaled and would no longer fit the rest.
  if (!fpPageIsComplete(page))
    return trvSetError(kErrParsing, "Page %d was not read whole: it cannot be resized", page->index + 1);
  docSelectClear(select);

  // The offsets hold the corner still: with left 10 and sx 2, x = 10 maps to 20 - 10 = 10, and a
  // right edge of 110 to 210, as in newMedia.
  const FPMatrix matrix = {sx, 0, 0, sy, left * (1 - sx), bottom * (1 - sy)};
  if ((rc = scaleContent(page, select, matrix))) return rc;

  const FPRect crop = page->cropBox;
  // Measured from the MediaBox corner, not the crop's own, so the crop keeps its place over the
  // scaled content.
  const FPRect newCrop = {bottom + sy * (crop.top - bottom), left + sx * (crop.left - left),
                          bottom + sy * (crop.bottom - bottom), left + sx * (crop.right - left)};
  if ((rc = putBox(page->dict, "MediaBox", newMedia))) return rc;
  if ((rc = putBox(page->dict, "CropBox", newCrop))) return rc;
  page->mediaBox = newMedia;
  page->cropBox = newCrop;
  fpPageSetModified(page);
  return 0;
}
