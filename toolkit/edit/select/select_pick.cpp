// Choosing objects: by click, by rectangle, everything, a range, and what
// follows a node.
#include <algorithm>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_hit.h"
#include "edit/layout/galleys.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_move_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

bool pickable(const VisObj* node) { return fpVisIsVisual(node) && !fpVisIsHidden(node); }

// The top-most node a click at `point` takes: visual, visible, unlocked and
// hit; a clipping mask answers for its gradient run. Null when nothing is
// hit; error 35 for a run that never ends.
int nodeAtPoint(FPPage* page, const FPPoint* point, VisObj** hit) {
  *hit = nullptr;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (pickable(node) && !fpVisIsLocked(node) && fpVisHitTest(node, point)) *hit = node;
    if (!selectIsClippingMask(node)) continue;
    node = selectGradientRunEnd(node);
    if (!node) return trvSetError(kErrTypeCheck, "badly formed gradient fill");
  }
  return 0;
}

// A character is never picked on its own: the text block of the line under
// the point stands for it. Null when no line is there.
VisObj* blockOfText(FPPage* page, const VisObj* hit, const FPPoint* point) {
  if (hit->kind != kVisText) return nullptr;
  TLine* line = fpPageFindTextLineAtPoint(page, point->x, point->y);
  return line && line->galley ? &line->galley->node.obj : nullptr;
}

// Toggles every shown text block of the page whose box meets `area`.
int toggleBlocksInRect(FPSelect* select, FPPage* page, const FPRect* area) {
  for (TextGalley* galley = page->galleys; galley; galley = galley->next) {
    VisObj* node = &galley->node.obj;
    if (!fpGalleyIsOnPage(galley) || fpVisIsHidden(node)) continue;
    FPRect box = node->bbox;
    fpRectNormalise(&box);
    if (!fpRectOverlap(&box, area)) continue;
    if (int rc = fpSelectToggleObject(select, node, page)) return rc;
  }
  return 0;
}

// The page `pageIndex` of the selection's document, once the items of
// other pages are dropped; null with the error.
FPPage* pickPage(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return nullptr;
  selectKeepPage(select, page);
  selectClearMarks(select);
  return page;
}

// Toggles every node of the page that `takes` accepts. 0 or the error code.
template <typename Takes>
int toggleNodesWhere(FPSelect* select, FPPage* page, Takes takes) {
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (takes(node))
      if (int rc = fpSelectToggleObject(select, node, page)) return rc;
  return 0;
}

}  // namespace

int fpSelectAtPoint(FPSelect* select, int32_t pageIndex, const FPPoint* point, int* result) {
  *result = 2;
  FPPage* page = pickPage(select, pageIndex);
  if (!page) return trvGetError();
  if (int32_t slot = selectItemAtPoint(select, page, point); slot >= 0) {
    selectRemoveItem(select, slot, 0);
    *result = 1;
    return 0;
  }
  VisObj* hit = nullptr;
  if (int rc = nodeAtPoint(page, point, &hit)) return rc;
  if (!hit) return 0;
  if (VisObj* block = blockOfText(page, hit, point)) {
    if (int rc = fpSelectToggleObject(select, block, page)) return rc;
    *result = 0;
    return 0;
  }
  int removed = 0;
  if (int rc = fpSelectToggleNode(select, hit, page, &removed, nullptr)) return rc;
  *result = removed;
  return 0;
}

int fpSelectIsTextAtPoint(FPSelect* select, int32_t pageIndex, const FPPoint* point) {
  FPPage* page = selectPage(select, pageIndex);
  VisObj* hit = nullptr;
  if (!page || nodeAtPoint(page, point, &hit) != 0) return 0;
  return hit && hit->kind == kVisText ? 1 : 0;
}

int fpSelectTextInBlocks(FPSelect* select, int32_t pageIndex, const FPRect* blocks, int32_t count) {
  FPPage* page = pickPage(select, pageIndex);
  if (!page) return trvGetError();
  std::vector<FPRect> areas(blocks, blocks + count);
  for (FPRect& area : areas) fpRectNormalise(&area);
  return toggleNodesWhere(select, page, [&](VisObj* node) {
    if (node->kind != kVisText || !pickable(node) || fpVisIsLocked(node)) return false;
    FPRect box = node->bbox;
    fpRectNormalise(&box);
    FPPoint centre;
    fpRectCentre(&centre, &box);
    return std::ranges::any_of(areas, [&](const FPRect& area) { return fpRectContainsPoint(&area, &centre) != 0; });
  });
}

int fpSelectByRect(FPSelect* select, int32_t pageIndex, const FPRect* rect, int includeText) {
  FPPage* page = pickPage(select, pageIndex);
  if (!page) return trvGetError();
  FPRect area = *rect;
  fpRectNormalise(&area);
  const int rc = toggleNodesWhere(select, page, [&](VisObj* node) {
    fpRectNormalise(&node->bbox);
    return pickable(node) && (node->kind != kVisText || includeText) && fpVisInRect(node, &area);
  });
  return rc ? rc : toggleBlocksInRect(select, page, &area);
}

int fpSelectAll(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  if (!page->listHead.next) return 0;
  fpSelectClear(select);
  return fpSelectByRect(select, pageIndex, &page->cropBox, 0);
}

int fpSelectAddRange(FPPage* page, FPSelect* select, VisObj* first, VisObj* stop) {
  selectClearMarks(select);
  for (VisObj* node = first; node && node != stop; node = node->next)
    if (pickable(node))
      if (int rc = fpSelectToggleObject(select, node, page)) return rc;
  return 0;
}

int fpSelectAfterNode(FPSelect* select, FPPage* page, VisObj* node, int move, const FPRect* target, FPRect* out) {
  fpSelectClear(select);
  if (!node) return 0;
  fpVisSetClipParents(node->next, page->tail);
  for (VisObj* added = node->next; added; added = added->next)
    if (fpVisIsVisual(added))
      if (int rc = addSingleVis(select, page, added, nullptr)) return rc;
  if (!move) return 0;
  return selectMoveCentred(select, page, target, out);
}
