// Linking an array of items (a thread, an edited story) into the list the
// item writers walk, consecutive galleys read as one chain.
#include "analysis/items/ditem.h"
#include "export/emitter/emitter.h"

DItem* linkDItemArray(DItem* const* items, int count, DItem* previous) {
  DItem* listTail = nullptr;
  DItem* galley = previous;  // the galley a following galley continues
  for (int i = 0; i < count; ++i) {
    DItem* item = items[i];
    item->written = 1;
    item->flags |= kItemNeverChained;
    item->next = nullptr;
    const bool continues = item->kind == kItemGalley && galley && galley->kind == kItemGalley;
    if (continues) {
      galley->galley.chainNext = item;
      item->galley.chainPrev = galley;
    }
    if (!continues || i == 0) {
      if (listTail) listTail->next = item;
      listTail = item;
    }
    if (item->kind == kItemGalley) {
      item->galley.chainNext = nullptr;
      galley = item;
    } else {
      galley = nullptr;
    }
  }
  return galley == previous ? nullptr : galley;
}
