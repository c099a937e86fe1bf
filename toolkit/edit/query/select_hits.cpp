// Whether a point lies on the selection.
#include "doc/content/vis_flags.h"
#include "doc/content/vis_hit.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"

namespace {

bool itemHit(SelectItem* item, const FPPoint* point) {
  bool hit = false;
  // The lambda returns nothing and so cannot end the walk; once a leaf has hit, the short circuit
  // only spares the later hit tests.
  selectForEachLeaf(item, [&](SelectItem* leaf) { hit = hit || (leaf->node && fpVisHitTest(leaf->node, point)); });
  return hit;
}

}  // namespace

// The result is a slot index, not a rank among the selected items: null slots are passed over but
// still counted.
int32_t selectItemAtPoint(const FPSelect* select, const FPPage* page, const FPPoint* point) {
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i)
    if (slots[i] && slots[i]->page == page && itemHit(slots[i], point)) return i;
  return -1;
}

int fpSelectContainsPoint(const FPSelect* select, const FPPoint* point) {
  bool hit = false;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) { hit = hit || itemHit(item, point); });
  return hit ? 1 : 0;
}

int fpSelectIsHit(FPSelect* select, int32_t pageIndex, const FPPoint* point) {
  FPPage* page = select ? selectPage(select, pageIndex) : nullptr;
  if (!page) return 0;
  VisObj* object = nullptr;
  // The walk goes on after a hit, so the last match in list order wins. With A and then B under
  // the point and only A selected, B is taken and the answer is 0.
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText && fpVisIsVisual(node) && !fpVisIsHidden(node) && !fpVisIsLocked(node) &&
        fpVisHitTest(node, point))
      object = node;
  }
  return object && fpSelectContainsNode(select, object) ? 1 : 0;
}
