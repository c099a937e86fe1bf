/*
 * Keeps two views of the selection in step: the slot array says what is selected, while the item
 * list holds selected items and known groups. Changes to either view are reported to the lookup
 * index or drop it, and a scan answers when the index cannot. An item must leave both views before
 * it is freed.
 */
#include "edit/select/select_items_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_clip.h"
#include "doc/page/page.h"
#include "edit/select/select.h"
#include "edit/select/select_index_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// The box a member adds to its group's bounds.
FPRect memberBox(const SelectItem* member) { return member->node ? selectNodeBox(member->node) : member->bounds; }

void joinBox(FPRect* box, bool* have, const FPRect& add) {
  if (*have) {
    fpRectUnion(box, box, &add);
  } else {
    *box = add;
    *have = true;
  }
}

// The group-bounds rule over the direct members, whose own bounds are
// already up to date.
void membersBounds(SelectItem* group, int firstOnly) {
  // Clip-only boxes wait in clip and join last, a later one replacing an earlier one. A group of
  // save levels alone gets zero bounds.
  FPRect box = {}, clip = {};
  bool have = false, haveClip = false;
  for (SelectItem* member = group->firstChild; member; member = member->next) {
    if (member->node && selectIsSaveLevel(member->node)) continue;
    const FPRect add = memberBox(member);
    // A clipping mask's box replaces everything joined so far; with firstOnly the first member
    // that is not a save level does.
    if (firstOnly || (member->node && selectIsClippingMask(member->node))) {
      group->bounds = add;
      return;
    }
    if (fpVisIsClipOnly(member->node)) {
      clip = add;
      haveClip = true;
      continue;
    }
    joinBox(&box, &have, add);
  }
  if (haveClip) joinBox(&box, &have, clip);
  group->bounds = box;
}

}  // namespace

SelectItem* selectNewItem(FPPage* page, VisObj* node, const char* tag) {
  auto* item = static_cast<SelectItem*>(trvMalloc(sizeof(SelectItem), tag));
  if (!item) return nullptr;
  std::memset(item, 0, sizeof(SelectItem));
  item->node = node;
  item->page = page;
  return item;
}

SelectItem* selectNewGroup(FPPage* page, int32_t kind, const char* tag) {
  SelectItem* group = selectNewItem(page, nullptr, tag);
  if (!group) return nullptr;
  group->kind = kind;
  if (page) {
    fpPageAddRef(page);
    group->holdsPage = 1;
  }
  return group;
}

void selectFreeShell(SelectItem* item) {
  if (!item) return;
  if (item->holdsPage) fpPageRelease(item->page);
  std::free(item);
}

void selectFreeItem(SelectItem* item) {
  if (!item) return;
  std::vector<SelectItem*> all;
  // The walk reads firstChild after each visit, so freeing waits until every item is gathered.
  selectWalk(item, [&](SelectItem* at) { all.push_back(at); });
  for (SelectItem* at : all) selectFreeShell(at);
}

namespace {

SelectItem* copyOne(const SelectItem* source, TRVChain* chain, const std::function<void(SelectItem*)>& extras) {
  auto* copy = static_cast<SelectItem*>(chain ? trvChainAllocr(chain, sizeof(SelectItem))
                                              : trvMalloc(sizeof(SelectItem), "group node copy"));
  if (!copy) return nullptr;
  *copy = *source;
  // The struct copy brought these along; kept, they would tie the copy to the source's members and
  // release a page reference it never took.
  copy->next = copy->firstChild = nullptr;
  copy->holdsPage = 0;
  // Asks the source, as the copy's cleared firstChild no longer marks a group.
  if (!chain && selectIsGroup(source) && source->page) {
    fpPageAddRef(source->page);
    copy->holdsPage = 1;
  }
  extras(copy);
  return copy;
}

}  // namespace

SelectItem* selectCopyTree(const SelectItem* item, TRVChain* chain, const std::function<void(SelectItem*)>& extras) {
  SelectItem* top = copyOne(item, chain, extras);
  std::vector<std::pair<const SelectItem*, SelectItem*>> pending;
  if (top) pending.push_back({item, top});
  while (!pending.empty()) {
    auto [source, copy] = pending.back();
    pending.pop_back();
    // Appending through this link keeps member order and leaves the tree well formed at each step,
    // so selectFreeItem can take a half-made heap copy.
    SelectItem** link = &copy->firstChild;
    for (const SelectItem* child = source->firstChild; child; child = child->next) {
      SelectItem* made = copyOne(child, chain, extras);
      if (!made) {
        if (!chain) selectFreeItem(top);
        return nullptr;
      }
      *link = made;
      link = &made->next;
      pending.push_back({child, made});
    }
  }
  return top;
}

SelectItem* selectFirstLeaf(SelectItem* item) {
  SelectItem* found = nullptr;
  selectForEachLeaf(item, [&](SelectItem* leaf) {
    if (!found && leaf->node) found = leaf;
  });
  return found;
}

int selectHolds(SelectItem* item, const VisObj* node) {
  bool held = false;
  selectWalk(item, [&](SelectItem* at) { held = held || at->node == node; });
  return held ? 1 : 0;
}

void selectGroupBounds(SelectItem* group, int firstOnly) {
  std::vector<SelectItem*> groups;
  selectWalk(group, [&](SelectItem* at) {
    if (selectIsGroup(at)) groups.push_back(at);
  });
  // Members come after their group in the walk: the last first.
  for (auto at = groups.rbegin(); at != groups.rend(); ++at) membersBounds(*at, firstOnly);
}

SelectItem** selectSlots(const FPSelect* select) { return reinterpret_cast<SelectItem**>(select->selected->data); }

int32_t selectSlotCount(const FPSelect* select) {
  // Length is in bytes: with 8-byte pointers, 24 bytes make three slots.
  return static_cast<int32_t>(select->selected->length / sizeof(SelectItem*));
}

int selectAppend(FPSelect* select, SelectItem* item) {
  const int32_t slot = selectSlotCount(select);
  if (int rc = trvBufferAddPtr(select->selected, item)) return rc;
  select->count++;
  selectIndexFilled(select, slot, item);
  return 0;
}

void selectSetSlot(FPSelect* select, int32_t index, SelectItem* item) {
  SelectItem** slot = &selectSlots(select)[index];
  // Clearing the old entry first lets the same item go back in its slot without selectIndexFilled
  // taking it for a duplicate.
  selectIndexEmptied(select, index, *slot);
  *slot = item;
  selectIndexFilled(select, index, item);
}

int32_t selectFindSlot(const FPSelect* select, const SelectItem* item) {
  auto* live = const_cast<FPSelect*>(select);
  // A null item asks for the first empty slot, which the index does not record.
  if (item) {
    const int32_t found = selectIndexSlotOf(live, item);
    if (found != -2) return found;
  }
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    trvWorkAdd(1);
    if (slots[i] == item) return i;
  }
  return -1;
}

void selectEmptySlot(FPSelect* select, int32_t index) {
  SelectItem** slot = &selectSlots(select)[index];
  selectIndexEmptied(select, index, *slot);
  *slot = nullptr;
  // Positions hold while count stays above zero; the last removal resets the array, so loops over
  // slots must recheck the size.
  if (--select->count <= 0) {
    select->count = 0;
    trvBufferReset(select->selected);
    selectIndexSlotsCleared(select);
  }
}

void selectRemoveItem(FPSelect* select, int32_t index, int freeGroup) {
  // Read before emptying, which may reset the array; the slot must be filled, as the item is
  // dereferenced below.
  SelectItem* item = selectSlots(select)[index];
  selectEmptySlot(select, index);
  if (selectIsGroup(item) && !freeGroup) return;
  selectListUnlink(select, item);
  selectFreeItem(item);
}

void selectListPush(FPSelect* select, SelectItem* item) {
  // The index reads next to find the old head, so the link is set before it is told.
  item->next = select->items;
  select->items = item;
  selectIndexPushed(select, item);
}

void selectListUnlink(FPSelect* select, SelectItem* item) {
  // Nonzero also covers an item the index does not know; the walk runs when no index exists or it
  // was just dropped as stale.
  if (selectIndexUnlink(select, item)) return;
  for (SelectItem** link = &select->items; *link; link = &(*link)->next) {
    trvWorkAdd(1);
    if (*link == item) {
      *link = item->next;
      item->next = nullptr;
      return;
    }
  }
}

SelectItem* selectTopItemOf(const FPSelect* select, const VisObj* node) {
  if (node) return selectIndexTopOf(const_cast<FPSelect*>(select), node);
  for (SelectItem* item = select->items; item; item = item->next) {
    trvWorkAdd(1);
    if (item->node == node || (selectIsGroup(item) && selectHolds(item, node))) return item;
  }
  return nullptr;
}

void selectClearMarks(FPSelect* select) {
  for (SelectItem* item = select->items; item; item = item->next) item->selectedMark = 0;
}

int addSingleVis(FPSelect* select, FPPage* page, VisObj* node, VisObj* nodeBefore) {
  SelectItem* item = selectNewItem(page, node, "addSingleVis");
  if (!item) return trvGetError();
  item->nodeBefore = nodeBefore;
  // The append can fail, so it precedes the list push; on failure the list is untouched and the
  // item holds no page reference to give back.
  if (int rc = selectAppend(select, item)) {
    std::free(item);
    return rc;
  }
  selectListPush(select, item);
  return 0;
}

void selectKeepPage(FPSelect* select, const FPPage* page) {
  SelectItem** slots = selectSlots(select);
  // Slots are cleared first so none points at an item freed below; the count test stops the loop
  // once the array is reset.
  for (int32_t i = 0; select->count > 0 && i < selectSlotCount(select); ++i)
    if (slots[i] && slots[i]->page != page) selectEmptySlot(select, i);
  for (SelectItem** link = &select->items; *link;) {
    SelectItem* item = *link;
    // Groups of other pages stay known though deselected.
    if (selectIsGroup(item) || item->page == page) {
      link = &item->next;
      continue;
    }
    *link = item->next;
    selectFreeItem(item);
    // The index still names the freed item, so it goes.
    selectIndexForget(select);
  }
}

FPPage* selectPage(const FPSelect* select, int32_t pageIndex) { return fpDocPeekPage(select->doc, pageIndex); }

SelectItem* selectEnsure(FPSelect* select, FPPage* page, VisObj* node, VisObj* nodeBefore) {
  SelectItem* top = selectTopItemOf(select, node);
  // Toggling a selected node would take it out, so that case returns first.
  if (top && selectFindSlot(select, top) >= 0) return top;
  int removed = 0;
  if (fpSelectToggleNode(select, node, page, &removed, nodeBefore)) return nullptr;
  top = selectTopItemOf(select, node);
  return top && selectFindSlot(select, top) >= 0 ? top : nullptr;
}
