#include "edit/select/select_index_internal.h"

#include <unordered_map>

#include "core/base/work_counter.h"
#include "edit/select/select_items_internal.h"

struct SelectIndex {
  std::unordered_map<const VisObj*, SelectItem*> top;          // node: the top-level item holding it
  std::unordered_map<const SelectItem*, SelectItem*> before;   // top-level item: the one before it, or null
  std::unordered_map<const SelectItem*, int32_t> slot;         // selected item: its slot
};

namespace {

template <typename Visit>
void eachNode(SelectItem* item, Visit&& visit) {
  selectWalk(item, [&](SelectItem* at) {
    if (at->node) visit(at->node);
  });
}

// The index, made from the list and the array when there is none. A node
// or item met twice keeps its first place, as a walk of the list finds it.
SelectIndex* indexOf(FPSelect* select) {
  if (select->index) return select->index;
  auto* index = new SelectIndex;
  SelectItem* previous = nullptr;
  for (SelectItem* item = select->items; item; item = item->next) {
    trvWorkAdd(1);
    index->before.emplace(item, previous);
    eachNode(item, [&](const VisObj* node) { index->top.emplace(node, item); });
    previous = item;
  }
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    trvWorkAdd(1);
    if (slots[i]) index->slot.emplace(slots[i], i);
  }
  select->index = index;
  return index;
}

}  // namespace

void selectIndexForget(FPSelect* select) {
  delete select->index;
  select->index = nullptr;
}

void selectIndexFree(FPSelect* select) { selectIndexForget(select); }

void selectIndexPushed(FPSelect* select, SelectItem* item) {
  SelectIndex* index = select->index;
  if (!index) return;
  bool known = index->before.count(item) > 0;
  eachNode(item, [&](const VisObj* node) { known = known || index->top.count(node) > 0; });
  // An item or node the list holds twice: the index is made again when
  // next asked, in list order.
  if (known) {
    selectIndexForget(select);
    return;
  }
  if (item->next) index->before[item->next] = item;
  index->before[item] = nullptr;
  eachNode(item, [&](const VisObj* node) { index->top[node] = item; });
}

int selectIndexUnlink(FPSelect* select, SelectItem* item) {
  SelectIndex* index = select->index;
  if (!index) return 0;
  trvWorkAdd(1);
  auto at = index->before.find(item);
  if (at == index->before.end()) return 1;  // not in the list
  SelectItem* previous = at->second;
  SelectItem** link = previous ? &previous->next : &select->items;
  if (*link != item) {
    selectIndexForget(select);
    return 0;
  }
  *link = item->next;
  if (item->next) index->before[item->next] = previous;
  index->before.erase(at);
  eachNode(item, [&](const VisObj* node) {
    auto held = index->top.find(node);
    if (held != index->top.end() && held->second == item) index->top.erase(held);
  });
  item->next = nullptr;
  return 1;
}

void selectIndexFilled(FPSelect* select, int32_t slot, SelectItem* item) {
  SelectIndex* index = select->index;
  if (!index || !item) return;
  if (!index->slot.emplace(item, slot).second) selectIndexForget(select);
}

void selectIndexEmptied(FPSelect* select, int32_t slot, const SelectItem* item) {
  SelectIndex* index = select->index;
  if (!index || !item) return;
  auto at = index->slot.find(item);
  if (at != index->slot.end() && at->second == slot) index->slot.erase(at);
}

void selectIndexSlotsCleared(FPSelect* select) {
  if (select->index) select->index->slot.clear();
}

SelectItem* selectIndexTopOf(FPSelect* select, const VisObj* node) {
  SelectIndex* index = indexOf(select);
  trvWorkAdd(1);
  auto at = index->top.find(node);
  return at == index->top.end() ? nullptr : at->second;
}

int32_t selectIndexSlotOf(FPSelect* select, const SelectItem* item) {
  SelectIndex* index = indexOf(select);
  trvWorkAdd(1);
  auto at = index->slot.find(item);
  if (at == index->slot.end()) return -1;
  if (at->second < selectSlotCount(select) && selectSlots(select)[at->second] == item) return at->second;
  selectIndexForget(select);
  return -2;
}
