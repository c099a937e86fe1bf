#pragma once
// The selection's items: making and freeing them, the selected array with
// its empty slots, the item list and walks of group subtrees. Walks are
// iterative, so however deeply a page nests its clip groups none of them
// runs out of stack.
#include <algorithm>
#include <functional>
#include <vector>

#include "edit/select/select_record.h"

// A zero-filled heap item (allocation tag `tag`) for `node` on `page`;
// null with error 4.
SelectItem* selectNewItem(FPPage* page, VisObj* node, const char* tag);

// A zero-filled group or clip-group item (`kind`), which keeps a reference
// to its page until it is freed; null with error 4.
SelectItem* selectNewGroup(FPPage* page, int32_t kind, const char* tag);

// Frees the item and its whole subtree, giving back the page references
// they hold. Null is ignored.
void selectFreeItem(SelectItem* item);

// Empties the selection and frees the whole item list, every known group
// with it.
void selectFreeAllItems(FPSelect* select);

// Frees a group item alone, its members left to the caller.
void selectFreeShell(SelectItem* item);

// A copy of `item` with its whole subtree: from `chain`, or on the heap
// when the chain is null (tag "group node copy"; group copies then keep a
// page reference as live groups do). Each copy takes its source's fields,
// unlinked, and `extras(copy)` fills what it saves beyond them. Null with
// error 4 (a heap copy made so far is freed).
SelectItem* selectCopyTree(const SelectItem* item, TRVChain* chain, const std::function<void(SelectItem*)>& extras);

// 1 for a group or clip-group item.
inline int selectIsGroup(const SelectItem* item) { return item->firstChild != nullptr; }

// Calls `visit(item)` on the item and every member below it, depth first
// in member order, parents before their members.
template <typename Visit>
void selectWalk(SelectItem* item, Visit&& visit) {
  std::vector<SelectItem*> pending{item};
  while (!pending.empty()) {
    SelectItem* at = pending.back();
    pending.pop_back();
    visit(at);
    const std::size_t mark = pending.size();
    for (SelectItem* child = at->firstChild; child; child = child->next) pending.push_back(child);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
  }
}

// Calls `visit(leaf)` on every item below `item` without members of its
// own (the item itself when it is plain), depth first in member order.
template <typename Visit>
void selectForEachLeaf(SelectItem* item, Visit&& visit) {
  selectWalk(item, [&](SelectItem* at) {
    if (!selectIsGroup(at)) visit(at);
  });
}

// The first leaf below `item` that stands for a node; null when none does.
SelectItem* selectFirstLeaf(SelectItem* item);

// 1 when `item` or an item below it stands for `node`.
int selectHolds(SelectItem* item, const VisObj* node);

// Recomputes the bounds of the group and of every group below it by the
// group-bounds rule (with `firstOnly`, a group takes its first member's box).
void selectGroupBounds(SelectItem* group, int firstOnly);

// The selected array: its slots and their number, empty ones included.
SelectItem** selectSlots(const FPSelect* select);
int32_t selectSlotCount(const FPSelect* select);

// Appends the item to the array and counts it: 0, or error 4.
int selectAppend(FPSelect* select, SelectItem* item);

// Puts `item` in slot `index` in place of what it held.
void selectSetSlot(FPSelect* select, int32_t index, SelectItem* item);

// The slot holding `item`, or -1.
int32_t selectFindSlot(const FPSelect* select, const SelectItem* item);

// Empties slot `index` and lowers the count; the array is reset when the
// count reaches 0.
void selectEmptySlot(FPSelect* select, int32_t index);

// Takes the item of slot `index` out of the selection: a plain item also
// leaves the item list and is freed; a group stays known unless `freeGroup`.
void selectRemoveItem(FPSelect* select, int32_t index, int freeGroup);

// The item list: pushing at its head, unlinking an item, and the top-level
// item that stands for `node` or holds it in its subtree (null when none).
void selectListPush(FPSelect* select, SelectItem* item);
void selectListUnlink(FPSelect* select, SelectItem* item);
SelectItem* selectTopItemOf(const FPSelect* select, const VisObj* node);

// Clears the selected marks of the item list.
void selectClearMarks(FPSelect* select);

// A new plain item for `node` selected: appended to the array and put at
// the head of the item list. 0, or error 4 ("addSingleVis").
int addSingleVis(FPSelect* select, FPPage* page, VisObj* node, VisObj* nodeBefore);

// Drops the selected items of pages other than `page`, and frees the plain
// items of the item list that are not on it.
void selectKeepPage(FPSelect* select, const FPPage* page);

// Dissolves a known group: its top-level members go into the item list and
// the selection, and the group item is freed. 0, or error 4.
int selectDissolve(FPSelect* select, SelectItem* group);

// The loaded page `pageIndex` of the selection's document; null with error
// 19 when it is not loaded.
FPPage* selectPage(const FPSelect* select, int32_t pageIndex);

// Makes sure `node` is selected: toggled in unless the item standing for it
// is selected already. The top-level item that stands for it, or null with
// the error set (or when the node is locked).
SelectItem* selectEnsure(FPSelect* select, FPPage* page, VisObj* node, VisObj* nodeBefore);
