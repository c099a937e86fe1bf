/*
 * Links, unlinks and searches the nodes of a page's doubly linked display list while keeping the
 * page's tail in step. Insertions and removals join the neighbours first and then let the tail
 * follow. Removing a clipping path first hands the nodes it clips to that path's own clip parent,
 * found by counting GSave and GRestore. The list head is a node inside the page, so inserting at
 * the start needs no special case, and searches for content begin at its next.
 */
#include "doc/content/vis_list.h"

#include "core/base/work_counter.h"
#include "core/geometry/rect.h"
#include "doc/page/page_state.h"
#include "doc/content/vis_flags.h"

namespace {

// The node must not be null. The steps walked are reported to the work counter, as in the other
// potentially long walks here.
VisObj* lastReachable(VisObj* node) {
  uint64_t steps = 0;
  for (; node->next; ++steps) node = node->next;
  trvWorkAdd(steps);
  return node;
}

void moveTailIf(FPPage* page, const VisObj* old, VisObj* now) {
  if (page && page->tail == old) page->tail = now;
}

int levelStep(const VisObj* node) {
  if (node->kind == kVisGSave) return 1;
  if (node->kind == kVisGRestore) return -1;
  return 0;
}

const VisObj* firstVisual(const FPPage* page) {
  for (const VisObj* n = page->listHead.next; n; n = n->next) {
    if (fpVisIsVisual(n)) return n;
  }
  return nullptr;
}

const VisObj* lastVisual(const FPPage* page) {
  const VisObj* found = nullptr;
  for (const VisObj* n = page->listHead.next; n; n = n->next) {
    if (fpVisIsVisual(n)) found = n;
  }
  return found;
}

// Reads the page pointer at the very start of the record, so this holds only while that pointer
// stays the first member.
const FPPage* holderPage(const void* holder) { return holder ? *static_cast<FPPage* const*>(holder) : nullptr; }

}  // namespace

VisObj* fpVisGetNext(const VisObj* node) { return node ? node->next : nullptr; }
VisObj* fpVisGetPrev(const VisObj* node) { return node ? node->prev : nullptr; }

// Compares addresses and never reads through `node`, so the pointer may belong to a node that has
// left the list.
int fpPageHasVis(const FPPage* page, const VisObj* node) {
  if (!page || !node) return 0;
  for (const VisObj* n = page->listHead.next; n; n = n->next) {
    if (n == node) return 1;
  }
  return 0;
}

VisObj* fpPageInsertVisAfter(FPPage* page, VisObj* anchor, VisObj* node) {
  if (!anchor) {
    if (node) node->prev = nullptr;
    return node;
  }
  if (!node) {
    anchor->next = nullptr;
    return nullptr;
  }
  // The node's next is set before the tail is worked out, so the walk from it runs on into
  // whatever followed the anchor.
  VisObj* after = anchor->next;
  node->next = after;
  node->prev = anchor;
  if (after) after->prev = node;
  anchor->next = node;
  // Only an insertion after the tail moves it, to the end of what came in:
  // inserting inside the list never walks the rest of it.
  if (page && page->tail == anchor) page->tail = lastReachable(node);
  return node;
}

VisObj* fpPageInsertVisBefore(FPPage* page, VisObj* anchor, VisObj* node, VisObj* before) {
  // `before` counts only when there is no anchor. If it has no predecessor either, the node comes
  // back unlinked with its prev cleared.
  if (!anchor && before) anchor = before->prev;
  return fpPageInsertVisAfter(page, anchor, node);
}

void fpPageInsertVisRun(FPPage* page, VisObj* anchor, VisObj* first, VisObj* last) {
  if (!anchor || !first || !last) return;
  VisObj* after = anchor->next;
  anchor->next = first;
  first->prev = anchor;
  VisObj* n = first;
  // Stops at `last`, or at the end of the chain if `last` is not on it; the node reached is then
  // the one joined to `after` and made the tail.
  while (n != last && n->next) {
    n->next->prev = n;
    n = n->next;
  }
  n->next = after;
  if (after) after->prev = n;
  moveTailIf(page, anchor, n);
}

// The anchor must lie outside first..last, since the run is cut out before it is linked again.
void fpPageMoveVisRun(FPPage* page, VisObj* anchor, VisObj* first, VisObj* last) {
  if (!anchor || !first || !last) return;
  VisObj* before = first->prev;
  VisObj* after = last->next;
  if (before) before->next = after;
  if (after) after->prev = before;
  // The tail steps back before the run is inserted. In A B C, moving C after A makes B the tail,
  // and the insertion after A rightly leaves it there.
  moveTailIf(page, last, before);
  last->next = nullptr;
  fpPageInsertVisRun(page, anchor, first, last);
}

VisObj* fpVisClipGroupEnd(VisObj* clip) {
  // The save level around the clip is already open, hence 1. For clip, GSave, GRestore, GRestore
  // the count runs 2, 1, 0 and the second GRestore is returned.
  int depth = 1;
  uint64_t steps = 0;
  VisObj* n = clip->next;
  for (; n; n = n->next, ++steps) {
    depth += levelStep(n);
    if (depth == 0) break;
  }
  trvWorkAdd(steps);
  return n;
}

void fpVisReparentClipGroup(VisObj* clip, int toListEnd) {
  VisObj* end = fpVisClipGroupEnd(clip);
  if (!end && !toListEnd) return;
  uint64_t steps = 0;
  for (VisObj* n = clip->next; n && n != end; n = n->next, ++steps) {
    // Only direct members change; nodes under a nested clip keep that clip as their parent.
    if (n->clipParent == clip && fpVisIsVisual(n)) n->clipParent = clip->clipParent;
  }
  trvWorkAdd(steps);
}

void fpPageUnlinkVis(FPPage* page, VisObj* node) {
  // Done before the node leaves the list, so that no member up to the closing GRestore still
  // points at a removed clip. An unclosed group is left as it is.
  if (node && node->kind == kVisPath && fpPaintCodeClips(fpVisPath(node)->paintCode)) fpVisReparentClipGroup(node, 0);
  fpPageUnlinkVisOnly(page, node);
}

void fpPageUnlinkVisOnly(FPPage* page, VisObj* node) {
  if (!node) return;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  moveTailIf(page, node, node->prev);
  if (node->kind == kVisText) node->next = node->prev = nullptr;
}

void fpPageUnlinkVisRange(FPPage* page, VisObj* node, VisObj* end) {
  if (!node) return;
  VisObj* n = node->next;
  while (n && n != end) {
    // Read before unlinking, because a text node loses its links there.
    VisObj* next = n->next;
    fpPageUnlinkVis(page, n);
    n = next;
  }
}

void fpPageSendVisToBack(FPPage* page, VisObj* node) {
  if (!page || !node || page->listHead.next == node) return;
  fpPageSetModified(page);
  fpPageUnlinkVis(page, node);
  fpPageInsertVisAfter(page, &page->listHead, node);
}

void fpPageBringVisToFront(FPPage* page, VisObj* node) {
  if (!page || !node || page->tail == node) return;
  fpPageSetModified(page);
  fpPageUnlinkVis(page, node);
  node->next = nullptr;
  fpPageInsertVisAfter(page, page->tail, node);
}

void fpPageRenumberVis(FPPage* page) {
  if (!page) return;
  int32_t number = 0;
  for (VisObj* n = &page->listHead; n; n = n->next) n->seqNo = number++;
}

int fpPageIsFirstVisual(const void* holder, const VisObj* node) {
  const FPPage* page = holderPage(holder);
  return page && node && firstVisual(page) == node ? 1 : 0;
}

int fpPageIsLastVisual(const void* holder, const VisObj* node) {
  const FPPage* page = holderPage(holder);
  return page && node && lastVisual(page) == node ? 1 : 0;
}

int fpVisInArray(const VisObj* node, VisObj* const* nodes, int count) {
  if (!nodes) return 0;
  for (int i = 0; i < count; ++i) {
    if (nodes[i] == node) return 1;
  }
  return 0;
}

VisObj* fpVisFindGRestore(VisObj* node) {
  int depth = 0;
  uint64_t steps = 0;
  VisObj* n = node;
  for (; n; n = n->next, ++steps) {
    int step = levelStep(n);
    depth += step;
    // Testing the step as well keeps a node that is neither GSave nor GRestore from ending the
    // walk while the count is still 0. GSave, path, GSave, GRestore, GRestore counts 1, 1, 2, 1,
    // 0.
    if (step != 0 && depth == 0) break;
  }
  trvWorkAdd(steps);
  return n;
}

void fpVisRunBBox(FPRect* rect, const VisObj* first, const VisObj* end) {
  if (!rect) return;
  bool any = false;
  for (const VisObj* n = first; n && n != end; n = n->next) {
    if (!fpVisIsVisual(n)) continue;
    if (any) {
      // The first box is copied, not united, so what `rect` held before the call never enters the
      // result.
      fpRectUnion(rect, rect, &n->bbox);
    } else {
      *rect = n->bbox;
      any = true;
    }
  }
  if (!any) fpRectClear(rect);
}
