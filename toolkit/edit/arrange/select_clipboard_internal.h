#pragma once
// The selection's clipboard list and what copy and paste share: copying an
// item's tree leaf by leaf, and the files that copy wrote.
#include <vector>

#include "core/base/error_status.h"

#include "edit/select/select_items_internal.h"
#include "edit/select/select_record.h"

// Frees the clipboard list with its node copies.
void selectFreeClipboard(FPSelect* select);

// A copy of `root`'s tree: each group a new group of `page` (tag `tag`),
// each leaf the items `leaf(source, &tail)` appends at `*tail` (advancing
// it), 0 or an error code. A plain root gives the chain of items its leaf
// made. Null with `*rc` set on a failure (what was made is freed), or when
// the leaf made nothing.
template <typename Leaf>
SelectItem* selectCopyTreeWith(const SelectItem* root, FPPage* page, const char* tag, Leaf&& leaf, int* rc) {
  SelectItem* result = nullptr;
  SelectItem** tail = &result;
  struct Pending {
    const SelectItem* source;
    SelectItem* target;
  };
  std::vector<Pending> pending;
  auto copy = [&](const SelectItem* source, SelectItem**& at) {
    if (!selectIsGroup(source)) return leaf(source, at);
    SelectItem* group = selectNewGroup(page, source->kind, tag);
    if (!group) return trvGetError();
    group->bounds = source->bounds;
    *at = group;
    at = &group->next;
    pending.push_back({source, group});
    return 0;
  };
  *rc = copy(root, tail);
  while (*rc == 0 && !pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    SelectItem** members = &at.target->firstChild;
    for (const SelectItem* child = at.source->firstChild; child && *rc == 0; child = child->next)
      *rc = copy(child, members);
  }
  if (*rc) {
    while (SelectItem* item = result) {
      result = item->next;
      selectFreeItem(item);
    }
    return nullptr;
  }
  for (SelectItem* item = result; item; item = item->next)
    if (selectIsGroup(item)) selectGroupBounds(item, 0);
  return result;
}

// Appends a new plain item of `node` at `*tail` and advances it: 0 or error 4.
int selectAppendLeaf(FPPage* page, VisObj* node, const char* tag, SelectItem**& tail);

// The files copy wrote in this process: only these are pasted from a path.
// Noting one removes the one noted before; the last is removed when the
// process ends.
void selectNoteClipboardFile(const char* path);
bool selectIsClipboardFile(const char* path);
