/*
 * Puts one page's display list onto another page. Placing from a path first borrows the page into
 * the document, then hands it to the page-to-page placement, which parses the source, settles the
 * destination rectangle and relinks the nodes to the end of the target's list. Unless the
 * placement is direct, the moved run is then scaled into the rectangle and wrapped into a form.
 * Parsing and finding the rectangle come before the move, so a failure there moves nothing; a
 * later failure of the fit unlinks the run from the target, but the source has already given its
 * nodes up.
 */
#include "doc/copy/page_place.h"

#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "doc/colour/colour_record.h"
#include "doc/content/form_xobject.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_transform.h"
#include "doc/copy/page_copy.h"
#include "doc/model/select_hooks.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"

namespace {

// The absolute value gives boxes with swapped corners a positive size, which fpPlaceFitRect relies
// on because it does not normalise its boxes.
float width(const FPRect& r) { return std::fabs(r.right - r.left); }
float height(const FPRect& r) { return std::fabs(r.top - r.bottom); }

// Moves the source's nodes to the end of the target's list; the first moved.
VisObj* moveList(FPPage* target, FPPage* source) {
  VisObj* first = source->listHead.next;
  VisObj* last = source->tail;
  // The source is reset to the empty form of its list, the tail pointing at its own embedded head,
  // so that the two pages never both hold the nodes.
  source->listHead.next = nullptr;
  source->tail = &source->listHead;
  fpPageInsertVisRun(target, target->tail, first, last);
  return first;
}

// Fits the moved nodes into `dest` and wraps them into a new form of the
// target, written into the target's own content.
int fitAndWrap(FPPage* target, FPPage* source, VisObj* first, const FPRect& dest) {
  FPMatrix matrix;
  fpPlaceMatrix(&matrix, source, &dest, nullptr);
  // The square root of the determinant is one scale for both directions: with a = 0.5 and d = 2 it
  // is 1, with both 0.5 it is 0.5.
  const float widthScale = std::sqrt(std::fabs(matrix.a * matrix.d - matrix.b * matrix.c));
  fpVisSetClipParents(first, nullptr);
  for (VisObj* node = first; node; node = node->next)
    if (int rc = fpVisTransform(target, node, &matrix, widthScale)) return rc;
  // The run was appended at the end of the list, so the target's tail is its last node.
  VisObj* last = target->tail;
  VisObj* form = fpFormCreateFromRun(target->doc, target, target->resources, first, last, nullptr);
  if (!form) return trvGetError();
  fpVisForm(form)->modified = 1;
  return 0;
}

}  // namespace

int fpPlaceFitRect(const FPRect* source, const FPRect* target, FPRect* out) {
  const float w = width(*source), h = height(*source);
  const float W = width(*target), H = height(*target);
  if (w == 0 || h == 0 || W == 0 || H == 0) return trvSetError(kErrOutOfRange, "Cannot fit an empty box");
  // Half the target's height, unless that makes it too wide; or half its
  // width, unless that makes it too high.
  struct Size {
    float width, height;
  };
  // For a 200 x 100 source on a 600 x 800 target, heightFit is 800 x 400 and widthFit is 300 x
  // 150. The target is higher than wide, so heightFit is tried first; its 800 exceeds the 600
  // available and widthFit is taken. A 100 x 100 source would keep its heightFit of 400 x 400.
  const Size heightFit = {(w / 2) * (H / h), H / 2};
  const Size widthFit = {W / 2, (h / 2) * (W / w)};
  const Size fit = H > W ? (heightFit.width > W ? widthFit : heightFit) : (widthFit.height > H ? heightFit : widthFit);
  FPPoint centre;
  fpRectCentre(&centre, target);
  *out = {centre.y + fit.height / 2, centre.x - fit.width / 2, centre.y - fit.height / 2, centre.x + fit.width / 2};
  return 0;
}

void fpPlaceMatrix(FPMatrix* out, FPPage* sourcePage, const FPRect* rect, const FPRect* sourceBox) {
  fpMatrixIdentity(out);
  if (!rect) return;
  // The page is consulted only when no box is given. Without a usable box the matrix stays the
  // identity, which also keeps the divisions below from dividing by zero.
  const FPRect* box = sourceBox ? sourceBox : sourcePage ? &sourcePage->mediaBox : nullptr;
  if (!box || width(*box) == 0 || height(*box) == 0) return;
  FPRect to = *rect;
  fpRectNormalise(&to);
  FPRect from = *box;
  fpRectNormalise(&from);
  out->a = width(to) / width(from);
  out->d = height(to) / height(from);
  // The shift takes the scaled corner off again: a box from 10 to 210 fitted into 100 to 200 has a
  // = 0.5 and e = 95, so 10 lands on 100 and 210 on 200.
  out->e = to.left - out->a * from.left;
  out->f = to.bottom - out->d * from.bottom;
}

int fpPagePlace(FPPage* targetPage, FPPage* sourcePage, const FPRect* rect, int direct) {
  if (!targetPage || !sourcePage) return trvSetError(kErrInvalidArgument, "fpPagePlace: no page");
  int rc = 0;
  if (!fpPageGetVisList(sourcePage, &rc)) return rc;
  FPRect dest{};
  if (rect) {
    dest = *rect;
    fpRectNormalise(&dest);
  } else if (!direct && (rc = fpPlaceFitRect(&sourcePage->mediaBox, &targetPage->cropBox, &dest)) != 0) {
    return rc;
  }
  FPSelect* select = targetPage->doc->select;
  docSelectClear(select);
  // The old tail marks where the placed run begins; both the unlinking after a failure and the
  // undo record need it, so it must be read before the move.
  VisObj* before = targetPage->tail;
  VisObj* first = moveList(targetPage, sourcePage);
  // Nodes that could not be fitted are not placed at all.
  if (!direct && (rc = fitAndWrap(targetPage, sourcePage, first, dest)) != 0) {
    fpPageUnlinkVisRange(targetPage, before, nullptr);
  }
  fpPageClearModified(sourcePage);
  if (rc == 0 && targetPage->prepared) fpPageMarkPatternPaths(targetPage, first);
  // The placed nodes end selected, their placement one undo step.
  if (rc == 0) rc = docSelectRecordPlacement(select, targetPage, before);
  return rc;
}

int fpDocPlacePage(FPDoc* doc, const char* path, int32_t sourceIndex, int32_t targetIndex, const FPRect* rect,
                   int direct) {
  FPPage* target = fpDocGetPage(doc, targetIndex);
  if (!target) return trvGetError();
  int rc = 0;
  fpPageGetVisList(target, &rc);
  if (rc == 0 && !fpPageIsComplete(target)) {
    rc = trvSetError(kErrParsing, "Page %d was not read whole: nothing can be placed on it", targetIndex + 1);
  }
  // The borrowed page belongs to the document and is not released here; only the reference to the
  // target is given back, on success and failure alike.
  FPPage* source = rc == 0 ? fpDocBorrowPage(doc, path, sourceIndex) : nullptr;
  if (rc == 0 && !source) rc = trvGetError();
  if (rc == 0) rc = fpPagePlace(target, source, rect, direct);
  if (rc == 0) fpPageSetModified(target);
  fpPageRelease(target);
  return rc;
}

void fpPageMarkPatternPaths(FPPage* page, VisObj* first) {
  if (!page) return;
  for (VisObj* node = first ? first : page->listHead.next; node; node = node->next) {
    if (node->kind != kVisPath) continue;
    VisPath* path = fpVisPath(node);
    const bool patterned = path->fill.space == kSpacePattern || path->fill.space == kSpaceShade;
    // A pattern colour is not enough by itself: a path that fpPathFills rejects is left alone even
    // when its fill colour is a pattern.
    const bool patternFill = fpPathFills(node) && patterned;
    const bool bareShading = path->paintCode == kPaintShading && path->fill.space == kSpaceUnset;
    if (patternFill || bareShading) path->restripe = 128;
  }
}
