#pragma once
// Query helpers the selection's own operations share.
#include <vector>

#include "edit/select/select_record.h"

// The slot of the first selected item of `page` whose node, or one of whose
// leaves, `point` hits; -1 when none.
int32_t selectItemAtPoint(const FPSelect* select, const FPPage* page, const FPPoint* point);

// The nodes behind the selected items of `page` in item order, a group's
// leaves depth first in member order; no save levels are added.
std::vector<VisObj*> selectItemOrderNodes(const FPSelect* select, const FPPage* page);

// The GSave that opens the save level a clipping path stands on (found
// back from it, closed levels passed over), or null.
VisObj* selectClipSave(VisObj* clip);

// Calls `visit(item)` for every selected item of `page` (null: of every
// page), in array order.
template <typename Visit>
void selectForEachSelected(const FPSelect* select, const FPPage* page, Visit&& visit) {
  if (!select) return;
  auto** slots = reinterpret_cast<SelectItem**>(select->selected->data);
  const auto count = static_cast<int32_t>(select->selected->length / sizeof(SelectItem*));
  for (int32_t i = 0; i < count; ++i)
    if (slots[i] && (!page || slots[i]->page == page)) visit(slots[i]);
}
