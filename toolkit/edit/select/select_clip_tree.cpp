// The clip groups of a page: an item for every clipping mask with the nodes
// of its run, rebuilt whenever the renderer prepares the page.
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "edit/select/select.h"
#include "edit/select/select_index_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// An open clip group of the walk: its item, where its next member goes and
// the save depth its own clipping paths stand on.
struct OpenGroup {
  SelectItem* item;
  SelectItem** tail;
  int depth;
};

int addMember(OpenGroup* group, FPPage* page, VisObj* node, const char* tag) {
  SelectItem* member = selectNewItem(page, node, tag);
  if (!member) return trvGetError();
  *group->tail = member;
  group->tail = &member->next;
  return 0;
}

int openGroup(std::vector<OpenGroup>* open, FPPage* page, VisObj* clip, int depth) {
  SelectItem* item = selectNewGroup(page, kSelectItemClipGroup, "clip group top node");
  if (!item) return trvGetError();
  if (!open->empty()) {
    *open->back().tail = item;
    open->back().tail = &item->next;
  }
  open->push_back({item, &item->firstChild, depth});
  return addMember(&open->back(), page, clip, "clip group clip node");
}

const char* memberTag(const VisObj* node) {
  if (selectIsPath(node)) return fpVisIsVisual(node) ? "clip group node2" : nullptr;
  return node->kind == kVisText || selectIsImage(node) ? "clip group node3" : nullptr;
}

// Builds the clip-group item of the run that `mask` heads into `*out` (null
// when it cannot be had) and returns the node the run ends at (its
// GRestore, or null at the end of the list).
VisObj* buildRun(FPPage* page, VisObj* mask, SelectItem** out, int* rc) {
  std::vector<OpenGroup> open;
  *rc = openGroup(&open, page, mask, 0);
  *out = open.empty() ? nullptr : open.front().item;
  int depth = 0;
  VisObj* node = mask->next;
  for (; node && *rc == 0; node = node->next) {
    if (node->kind == kVisGSave) {
      ++depth;
    } else if (node->kind == kVisGRestore) {
      --depth;
      while (!open.empty() && depth < open.back().depth) open.pop_back();
      if (open.empty()) break;
    } else if (selectIsClipPath(node)) {
      *rc = depth == open.back().depth ? addMember(&open.back(), page, node, "clip group node1")
                                       : openGroup(&open, page, node, depth);
    } else if (const char* tag = memberTag(node)) {
      *rc = addMember(&open.back(), page, node, tag);
    }
  }
  if (*out) selectGroupBounds(*out, 0);
  return node;
}

// Frees the clip-group items of the item list, dropping them from the
// selection first.
void freeClipGroups(FPSelect* select) {
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; select->count > 0 && i < selectSlotCount(select); ++i)
    if (slots[i] && slots[i]->kind == kSelectItemClipGroup) selectEmptySlot(select, i);
  for (SelectItem** link = &select->items; *link;) {
    SelectItem* item = *link;
    if (item->kind != kSelectItemClipGroup) {
      link = &item->next;
      continue;
    }
    *link = item->next;
    selectFreeItem(item);
    selectIndexForget(select);
  }
}

}  // namespace

int fpSelectBuildClipTree(FPPage* page, FPSelect* select, VisObj* first, int32_t, int keep) {
  if (!select || !page) return 0;
  if (keep) {
    freeClipGroups(select);
  } else {
    selectFreeAllItems(select);
  }
  selectIndexForget(select);
  SelectItem** tail = &select->items;
  while (*tail) tail = &(*tail)->next;
  for (VisObj* node = first; node; node = node->next) {
    if (!selectIsClippingMask(node)) continue;
    SelectItem* item = nullptr;
    int rc = 0;
    node = buildRun(page, node, &item, &rc);
    if (item) {
      *tail = item;
      tail = &item->next;
      selectIndexForget(select);
    }
    if (rc) return rc;
    if (!node) break;
  }
  return 0;
}

int fpSelectReselectClipMasks(FPPage* page, FPSelect* select) {
  if (!select) return 0;
  selectClearMarks(select);
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    SelectItem* item = slots[i];
    if (!item || item->page != page || selectIsGroup(item) || !selectIsClippingMask(item->node)) continue;
    VisObj* mask = item->node;
    selectRemoveItem(select, i, 0);
    if (int rc = fpSelectToggleObject(select, mask, page)) return rc;
    slots = selectSlots(select);
  }
  return 0;
}
