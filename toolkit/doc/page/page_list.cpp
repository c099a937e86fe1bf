/*
 * Edits and queries a page's display list, a doubly linked chain that starts at the embedded
 * listHead and ends at tail. With an empty list tail points at listHead itself, so inserting after
 * the tail also covers the first node. Later nodes are drawn over earlier ones, so a search that
 * keeps its last match finds the topmost. Deletion goes through the document's selection when
 * there is one, to be undoable, and otherwise unlinks directly; both ways end with the clip
 * parents of the remaining nodes brought up to date.
 */
#include "doc/page/page_list.h"

#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/page/page_state.h"
#include "doc/model/select_hooks.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_hit.h"
#include "doc/content/vis_list.h"

namespace {

// An upper bound that is itself excluded: a box of 1000 by 1000 is too large to be picked, one of
// 1000 by 999 is not.
constexpr float kLargeImageArea = 1000000.0f;

bool isImage(const VisObj* node) { return node->kind == kVisImage || node->kind == kVisInlineImage; }

// Paths that stroke, fill or clip: every visual paint code but n.
bool pathPaints(const VisObj* node) {
  return node->kind == kVisPath && fpVisIsVisual(node) && fpVisPath(node)->paintCode != kPaintNone;
}

// The mask drops the bits above the low four, so 0x12 is read as mode 2. In PDF, modes 1, 2 and 6
// draw the outline, the last two along with a fill.
bool textStrokes(const VisText* text) {
  int mode = text->renderMode & 0x0F;
  return mode == 1 || mode == 2 || mode == 6;
}

bool pathStrokes(const VisPath* path) {
  return path->paintCode == kPaintFillStroke || path->paintCode == kPaintEOFillStroke ||
         path->paintCode == kPaintStroke;
}

// A kind at or above kSpaceKindCount is ignored, as it would be counted past the end of the array.
void countColour(int* counts, const FPColour& colour, int weight) {
  if (colour.space < kSpaceKindCount) counts[colour.space] += weight;
}

}  // namespace

void fpPageAppendVisObject(FPPage* page, VisObj* node) {
  if (!page || !node) return;
  node->next = node->prev = nullptr;
  fpPageInsertVisAfter(page, page->tail, node);
}

VisObj* fpPagePrependVisObject(FPPage* page, VisObj* node) {
  if (!page) return nullptr;
  fpPageInsertVisAfter(page, &page->listHead, node);
  return page->listHead.next;
}

VisObj* fpPageGetLastVisObject(FPPage* page) { return page ? page->tail : nullptr; }

// Both neighbours are read before a link is written, so the run may contain the replaced node
// itself. Replacing B in A-B-C by X and Y gives A-X-Y-C. The tail moves to the run's last node if
// B was the tail. The replaced node's own links are not cleared.
void fpPageReplaceVisObject(FPPage* page, VisObj* node, VisObj* const* nodes, int count) {
  if (!node || !nodes || count <= 0 || (count == 1 && nodes[0] == node)) return;
  VisObj* before = node->prev;
  VisObj* after = node->next;
  for (int i = 0; i < count; ++i) {
    nodes[i]->prev = i > 0 ? nodes[i - 1] : before;
    nodes[i]->next = i + 1 < count ? nodes[i + 1] : after;
  }
  if (before) before->next = nodes[0];
  if (after) after->prev = nodes[count - 1];
  if (page && page->tail == node) page->tail = nodes[count - 1];
}

void fpPageDeleteVisObject(FPPage* page, VisObj* node) {
  if (!node) return;
  // The group is handed on while the node is still linked, since its members are the nodes that
  // follow it in the list.
  if (node->kind == kVisPath && fpPaintCodeClips(fpVisPath(node)->paintCode)) fpVisReparentClipGroup(node, 1);
  if (node->prev) fpPageUnlinkVis(page, node);
  fpPageSetModified(page);
}

// The record is saved before unlinking, so a failure leaves the list as it was. Neither the change
// count nor the clip parents are touched here: fpPageDeleteObject sees to both.
int fpPageDeleteVisObjectWithUndo(FPPage* page, VisObj* node) {
  if (!page || !node) return 0;
  FPSelect* select = page->doc ? page->doc->select : nullptr;
  if (int rc = docTextUndoSave(select, node, kUndoNodeDelete, page->index)) return rc;
  fpPageUnlinkVis(page, node);
  return 0;
}

int fpPageDeleteObject(FPPage* page, VisObj* node) {
  if (!page || !node) return 0;
  // Read before the node leaves the list, as the clip parents are set again only after the
  // deletion.
  const bool clipping = node->kind == kVisPath && fpPaintCodeClips(fpVisPath(node)->paintCode);
  FPSelect* select = page->doc ? page->doc->select : nullptr;
  if (select) {
    // The selection's delete: the node taken out with its undo record as
    // one step of its own, the page changed.
    docSelectClear(select);
    if (int rc = docSelectUndoBegin(select, "Delete")) return rc;
    int rc = fpPageDeleteVisObjectWithUndo(page, node);
    // The undo group is closed before the result is looked at, so a failed deletion does not leave
    // it open.
    docSelectUndoEnd(select);
    if (rc) return rc;
    fpPageSetModified(page);
  } else {
    fpPageDeleteVisObject(page, node);
  }
  if (clipping) fpVisSetClipParents(page->listHead.next, nullptr);
  return 0;
}

// Only the topmost hit decides: an unlocked node lying over a locked one gives null, whereas
// fpPageLockedObjectAtPoint looks past it.
VisObj* fpPageFindObjectAt(FPPage* page, const FPPoint* point) {
  if (!page || !point) return nullptr;
  VisObj* hit = nullptr;
  for (VisObj* n = page->listHead.next; n; n = n->next)
    if (fpVisIsVisual(n) && fpVisHitTest(n, point)) hit = n;
  return hit && fpVisIsLocked(hit) ? hit : nullptr;
}

VisObj** fpPageGetVisObjects(VisObj* first, int32_t* count) {
  int32_t found = 0;
  for (VisObj* n = first; n; n = n->next) {
    if (!(n->excluded & kVisGalleyMember)) found++;
  }
  // Set before the early returns, so a caller that gets null also reads a count of 0.
  if (count) *count = 0;
  if (found == 0) {
    // Null also stands for a failed allocation; the cleared error status is what tells an empty
    // result apart.
    trvClearError();
    return nullptr;
  }
  std::size_t size = sizeof(VisObj*) * static_cast<std::size_t>(found);
  auto* nodes = static_cast<VisObj**>(trvMalloc(size, "fpPageGetVisObjects"));
  if (!nodes) return nullptr;
  int32_t i = 0;
  for (VisObj* n = first; n; n = n->next) {
    if (!(n->excluded & kVisGalleyMember)) nodes[i++] = n;
  }
  if (count) *count = found;
  return nodes;
}

int fpPageOwnsAddress(const FPPage* page, const void* address) {
  return page ? trvChainOwns(page->chain, address) : 0;
}

int fpPageHasLockedObjects(const FPPage* page) {
  if (!page) return 0;
  for (const VisObj* n = page->listHead.next; n; n = n->next) {
    if (fpVisIsLocked(n)) return 1;
  }
  return 0;
}

VisObj* fpPageLockedObjectAtPoint(FPPage* page, const FPPoint* point) {
  if (!page || !point) return nullptr;
  VisObj* found = nullptr;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    FPRect box = n->bbox;
    fpRectNormalise(&box);
    if (fpVisIsLocked(n) && fpRectContainsPoint(&box, point)) found = n;
  }
  return found;
}

VisObj* fpPageImageAtPoint(FPPage* page, const FPPoint* point) {
  if (!page || !point) return nullptr;
  VisObj* best = nullptr;
  float bestArea = kLargeImageArea;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (!isImage(n)) continue;
    // An image's box follows its matrix and may be flipped.
    FPRect box = n->bbox;
    fpRectNormalise(&box);
    float area = fpRectArea(&box);
    // The strict comparison keeps the earlier of two equal areas, and bestArea shrinks with each
    // match, so a small image is found even beneath a larger one.
    if (area < bestArea && fpRectContainsPoint(&box, point)) {
      best = n;
      bestArea = area;
    }
  }
  return best;
}

int fpPageGetBBox(FPPage* page, FPRect* rect) {
  if (!page || !rect) return 0;
  bool any = false;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (n->kind != kVisText && !isImage(n) && !pathPaints(n)) continue;
    // The first box is copied, not united with what the caller's rectangle held, which may be
    // uninitialised.
    if (any) {
      fpRectUnion(rect, rect, &n->bbox);
    } else {
      *rect = n->bbox;
      any = true;
    }
  }
  return any ? 0 : trvSetError(kErrDoesNotExist, "No objects on page");
}

int fpPageGetCommonColourSpace(FPPage* page) {
  if (!page) return -1;
  int counts[kSpaceKindCount] = {};
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (n->kind == kVisText) {
      const VisText* text = fpVisText(n);
      if (textStrokes(text)) {
        countColour(counts, text->stroke, 1);
      } else {
        // One filled text (2) outweighs one filled path (1) of another space; against two such
        // paths it ties at 2, and the lower kind wins below.
        countColour(counts, text->fill, 2);
      }
    } else if (n->kind == kVisPath) {
      const VisPath* path = fpVisPath(n);
      countColour(counts, pathStrokes(path) ? path->stroke : path->fill, 1);
    }
  }
  int best = -1;
  for (int kind = 0; kind < kSpaceKindCount; ++kind) {
    if (counts[kind] > 0 && (best < 0 || counts[kind] > counts[best])) best = kind;
  }
  return best;
}

void fpPageFreeImageCaches(FPPage* page) {
  if (page && page->parsed) fpVisListFreeImageData(page->listHead.next);
}

int fpPageClearGalleyMarks(FPPage* page) {
  if (!page) return 0;
  // Masking with kVisExcluded keeps a node's own exclusion and drops the other bits.
  for (VisObj* n = page->listHead.next; n; n = n->next) n->excluded &= kVisExcluded;
  return 0;
}

int fpPageMarkGalleyChars(FPPage* page) {
  // The galleys' lines are the editing engine's; none exist to mark yet.
  return fpPageClearGalleyMarks(page);
}
