// Display items of every kind: their records and roles.
#include "analysis/items/ditem.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/ravlin/ravlin.h"

namespace {

// Indexed by the item's kind, so the order has to follow DItemKind; no kind has the value 0.
const char* const kItemTags[] = {"", "Galley", "Table", "Picture Info", "ParaInfo DItem"};

}  // namespace

uint8_t dItemRoleByName(const char* name) {
  const int index = trvEntityIndex(name);
  // The upper bound keeps a real index from being narrowed into kItemNoRole or past the range of a
  // byte.
  return index >= 0 && index < kItemNoRole ? static_cast<uint8_t>(index) : kItemNoRole;
}

DItem* dItemCreate(int kind, TRVPage* owner) {
  // Also refuses kItemWidget, whose value 6 lies beyond the end of kItemTags.
  if (kind < kItemGalley || kind > kItemParaInfo) return nullptr;
  auto* item = static_cast<DItem*>(trvMalloc(sizeof(DItem), kItemTags[kind]));
  if (!item) return nullptr;
  std::memset(item, 0, sizeof *item);
  item->kind = static_cast<uint8_t>(kind);
  item->owner = owner;
  item->role = kind == kItemParaInfo ? kItemNoRole : dItemRoleByName(kind == kItemPicture ? "Photo" : "Text");
  return item;
}

void dItemFree(DItem* item) { std::free(item); }
