// Counts and kinds of the selected objects.
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/path_op.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// Calls `visit(leaf)` for every leaf of every selected item; a true answer
// ends the walk.
template <typename Visit>
void forEachSelectedLeaf(const FPSelect* select, Visit&& visit) {
  // The walks underneath cannot be broken off, so the flag makes the remaining leaves pass
  // unvisited.
  bool done = false;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    selectForEachLeaf(item, [&](SelectItem* leaf) {
      if (!done && leaf->node) done = visit(leaf);
    });
  });
}

// The one selected item, or null.
SelectItem* onlyItem(const FPSelect* select) {
  if (fpSelectCount(select) != 1) return nullptr;
  SelectItem* only = nullptr;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) { only = item; });
  return only;
}

bool isClipGroupOfPath(const SelectItem* item) {
  // The group's first child is taken as its clip. A group that starts with a clipping mask does
  // not count as one made by a path.
  return item->kind == kSelectItemClipGroup && item->firstChild && !selectIsClippingMask(item->firstChild->node);
}

// For the bottom object the walk stops at the first visual node; for the top one it runs through
// the list and keeps the last. Later in the list means further up.
VisObj* visualEnd(FPPage* page, bool last) {
  VisObj* found = nullptr;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (!fpVisIsVisual(node)) continue;
    found = node;
    if (!last) break;
  }
  return found;
}

int atEnd(FPSelect* select, int32_t pageIndex, bool last) {
  FPPage* page = select ? selectPage(select, pageIndex) : nullptr;
  // With nothing selected or no page the answer is 1, as if the object were already at the end. A
  // group or several items give 0, wherever they lie.
  if (fpSelectCount(select) == 0 || !page) return 1;
  SelectItem* only = onlyItem(select);
  if (!only || selectIsGroup(only)) return 0;
  return only->node == visualEnd(page, last) ? 1 : 0;
}

// The one selected object's path when it is a two-point line: its two points.
bool linePoints(const FPSelect* select, FPPoint* a, FPPoint* b) {
  // Leaves are counted, so a group holding a single path gets past this test; `first` then stays
  // null and the answer is false.
  if (fpSelectCountObjects(select) != 1) return false;
  SelectItem* first = nullptr;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    if (!first && !selectIsGroup(item)) first = item;
  });
  if (!first || !selectIsPath(first->node)) return false;
  const PathOp* op = fpVisPath(first->node)->segments;
  // Exactly two segments are wanted: a third, such as a closing one, rules the path out.
  if (!op || !op->next || op->next->next) return false;
  const PathOp* second = op->next;
  if (pathOpKind(op) != kPathMoveTo && pathOpKind(second) != kPathLineTo) return false;
  // Both points are read from the first two values of their segments, so each must have at least
  // that many.
  if (pathOpCount(op) < 2 || pathOpCount(second) < 2) return false;
  *a = {op->values[0], op->values[1]};
  *b = {second->values[0], second->values[1]};
  return true;
}

}  // namespace

// A null selection or a negative count gives 0, so callers may ask without checking the pointer
// first.
int32_t fpSelectCount(const FPSelect* select) { return select && select->count > 0 ? select->count : 0; }

// Counts leaves, not items: a selected group with three leaves adds 3, where a lone object adds 1.
int32_t fpSelectCountObjects(const FPSelect* select) {
  int32_t objects = 0;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) { selectForEachLeaf(item, [&](SelectItem*) { ++objects; }); });
  return objects;
}

int fpSelectHasGroup(const FPSelect* select) {
  int found = 0;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    // A clip group is a group as well but of another kind, and is not reported here.
    found |= selectIsGroup(item) && item->kind == kSelectItemPlain;
  });
  return found;
}

// Mode 1 answers 1 only if no selected item is a group. In other modes the answer is 1, except
// that with `single` set a lone item must be a group.
int fpSelectCheckGroups(const FPSelect* select, int mode, int single) {
  if (mode == 1) {
    int grouped = 0;
    selectForEachSelected(select, nullptr, [&](SelectItem* item) { grouped |= selectIsGroup(item); });
    return grouped ? 0 : 1;
  }
  if (single && fpSelectCount(select) == 1) return selectIsGroup(onlyItem(select));
  return 1;
}

int fpSelectIsBottomMost(FPSelect* select, int32_t pageIndex) { return atEnd(select, pageIndex, false); }

int fpSelectIsTopMost(FPSelect* select, int32_t pageIndex) { return atEnd(select, pageIndex, true); }

int fpSelectHasClipPath(const FPSelect* select) {
  int found = 0;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    // Finds a clip selected by itself as well as one that heads a selected clip group.
    found |= (!selectIsGroup(item) && fpVisIsClipOnly(item->node)) || isClipGroupOfPath(item);
  });
  return found;
}

int fpSelectHasClipMember(const FPSelect* select) {
  int found = 0;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    // Looks at the clip the object lies under, not at the object itself; groups are passed over.
    found |= !selectIsGroup(item) && item->node && fpVisIsClipOnly(item->node->clipParent);
  });
  return found;
}

VisObj* fpSelectGetClipPath(const FPSelect* select) {
  VisObj* clip = nullptr;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    // The first clip group in selection order wins; later ones do not replace it.
    if (!clip && isClipGroupOfPath(item)) clip = item->firstChild->node;
  });
  return clip;
}

VisObj* fpSelectGetFirstImage(const FPSelect* select) {
  VisObj* image = nullptr;
  forEachSelectedLeaf(select, [&](SelectItem* leaf) {
    if (selectIsImage(leaf->node)) image = leaf->node;
    return image != nullptr;
  });
  return image;
}

int fpSelectIsSingleImage(const FPSelect* select) {
  int images = 0;
  forEachSelectedLeaf(select, [&](SelectItem* leaf) {
    if (selectIsImage(leaf->node)) ++images;
    // A second image settles the answer, so the walk ends there.
    return images > 1;
  });
  return images == 1 ? 1 : 0;
}

// Text selected by itself is passed over, but a group counts even if its first leaf is text. Once
// an object is found, later items are no longer looked into.
VisObj* fpSelectGetFirstObject(const FPSelect* select) {
  VisObj* object = nullptr;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    SelectItem* leaf = object ? nullptr : selectFirstLeaf(item);
    if (leaf && (selectIsGroup(item) || leaf->node->kind != kVisText)) object = leaf->node;
  });
  return object;
}

int fpSelectTopIsPath(FPSelect* select, int32_t pageIndex) {
  FPPage* page = select ? selectPage(select, pageIndex) : nullptr;
  if (fpSelectCount(select) == 0 || !page) return 0;
  // The topmost node is found by comparing seqNo, which has to reflect the present order of the
  // list.
  fpPageRenumberVis(page);
  const VisObj* top = nullptr;
  bool grouped = false;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    selectForEachLeaf(item, [&](SelectItem* leaf) {
      if (leaf->node && (!top || leaf->node->seqNo > top->seqNo)) {
        top = leaf->node;
        // Follows whichever node is on top so far. With an ungrouped path at 4 and a grouped one
        // at 9, the grouped one decides and the answer is 0.
        grouped = selectIsGroup(item);
      }
    });
  });
  return top && selectIsPath(top) && !grouped ? 1 : 0;
}

// Answers 1 not just for text nodes but also for paths with certain kinds of painting, so a 1 does
// not prove that there is a text node. If the page is not found, the error code is returned
// instead.
int fpSelectHasText(FPSelect* select, int32_t pageIndex) {
  FPPage* page = select ? selectPage(select, pageIndex) : nullptr;
  if (!page) return select ? trvGetError() : 0;
  for (VisObj* node : selectItemOrderNodes(select, page)) {
    if (node->kind == kVisText) return 1;
    if (!selectIsPath(node)) continue;
    const int code = fpVisGetPaintCode(node);
    if (fpPathFillsOnly(node) || fpPathIsClipPainted(code) || fpPathIsStroked(node, 1) || code == kPaintNone) return 1;
  }
  return 0;
}

int fpSelectIsVerticalLine(const FPSelect* select) {
  FPPoint a, b;
  // Ends whose x differs by less than 0.0001 count as level: 10 and 10.00005 pass, 10 and 10.001
  // do not. A line of no length is both vertical and horizontal.
  return linePoints(select, &a, &b) && std::fabs(a.x - b.x) < 0.0001f ? 1 : 0;
}

int fpSelectIsHorizontalLine(const FPSelect* select) {
  FPPoint a, b;
  return linePoints(select, &a, &b) && std::fabs(a.y - b.y) < 0.0001f ? 1 : 0;
}

int fpSelectContainsNode(const FPSelect* select, const VisObj* node) {
  bool found = false;
  // The assignment is meant: it keeps the result and, when true, ends the walk. Leaves without a
  // node are not visited, so a null `node` gives 0.
  forEachSelectedLeaf(select, [&](SelectItem* leaf) { return found = leaf->node == node; });
  return found ? 1 : 0;
}

// A document without a selection gives 0, the same as no document at all.
uint32_t fpSelectGetChangeCount(const FPDoc* doc) { return doc && doc->select ? doc->select->changeCount : 0; }
