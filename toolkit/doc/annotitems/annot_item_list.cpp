// Making, linking, joining, finding and freeing annotation items.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/objects/name.h"
#include "doc/annotitems/annot_item_internal.h"

namespace {

// The item's kind as trvAnnotSetFields takes it: its action, else its subtype.
const char* ownKind(const AnnotItem* item) {
  // For a link this gives the action, which trvAnnotSetFields turns back into subtype Link plus
  // that action.
  if (item->action) return item->action->text;
  return item->subtype ? item->subtype->text : nullptr;
}

// The last node of the list before its first join node, or the join node.
AnnotItem* lastNode(AnnotItem* list) {
  while (list->next && list->subtype) list = list->next;
  // A result without a subtype tells the caller that the list already ends in a join.
  return list;
}

// True when walking `from` (join nodes followed) meets `node`.
bool reaches(AnnotItem* from, const AnnotItem* node) {
  for (AnnotItem* item = from; item; item = item->next) {
    // Nodes are compared by address, so two items with equal fields still count as different.
    if (item == node) return true;
  }
  return false;
}

}  // namespace

AnnotItem* trvAnnotNew() {
  auto* item = static_cast<AnnotItem*>(trvMalloc(sizeof(AnnotItem), "Annot Item"));
  if (!item) {
    trvSetError(kErrOutOfMemory, "No room for annots");
    return nullptr;
  }
  // A null subtype is the mark of a join node, so a new item passes for one until its subtype is
  // set. The null texts let trvAnnotFree take an item that is only partly filled.
  std::memset(item, 0, sizeof(AnnotItem));
  return item;
}

AnnotItem* trvAnnotNewBox(const FPRect* rect, FPName* subtype, int32_t first, int32_t last, int32_t flags,
                          int32_t visible) {
  AnnotItem* item = trvAnnotNew();
  if (!item) return nullptr;
  // Without a rectangle the item keeps the zeroed one from trvAnnotNew.
  if (rect) item->rect = *rect;
  item->subtype = subtype;
  item->pages = annotPageSpan(first, last);
  item->flags = flags;
  item->visible = visible > 0 ? 1 : 0;
  return item;
}

AnnotItem* trvAnnotCreate(const char* kind, const char* range, const TRVRect* rect, int32_t flags, int32_t visible,
                          const FPObj* pdfAnnot) {
  // The kind has to be checked here, because trvAnnotSetFields takes an unknown kind and makes it
  // the subtype as it stands.
  if (!annotKindOf(kind)) {
    trvSetError(kErrUnexpectedFormat, "Unknown annotation type '%s'", kind ? kind : "");
    return nullptr;
  }
  PageRange pages{};
  if (pageRangeParse(&pages, range)) return nullptr;
  FPRect box{};
  if (rect) fpRectFromTRVRect(&box, rect);
  AnnotItem* item = trvAnnotNew();
  if (!item) return nullptr;
  if (trvAnnotSetFields(&box, kind, item, &pages, flags, visible)) {
    // The item is in no list yet, so nothing else would free it.
    trvAnnotFree(item);
    return nullptr;
  }
  trvAnnotSetPDFAnnot(item, pdfAnnot);
  return item;
}

int trvAnnotSetFields(const FPRect* rect, const char* kind, AnnotItem* item, const PageRange* range, int32_t flags,
                      int32_t visible) {
  if (!rect || !kind || !item || !range) return trvSetError(kErrInvalidArgument, "trvAnnotSetFields: no item");
  const AnnotKind* known = annotKindOf(kind);
  // A link kind such as "URI" gives subtype "Link" and action "URI"; a box kind or an unknown one
  // becomes the subtype itself and has no action.
  FPName* name = fpNameIntern(known && known->link ? "Link" : kind);
  FPName* action = known && known->link ? fpNameIntern(kind) : nullptr;
  // Both names are at hand before the first field is written, so a failure leaves the item as it
  // was.
  if (!name || (known && known->link && !action)) return trvGetError();
  item->rect = *rect;
  item->flags = flags;
  item->visible = visible > 0 ? 1 : 0;
  item->pages = *range;
  item->subtype = name;
  // An action is replaced but not cleared: an item that has one keeps it when the new kind is no
  // link.
  if (action) item->action = action;
  return 0;
}

int trvAnnotAlter(AnnotItem* item, const char* range, const TRVRect* rect, const int32_t* flags,
                  const int32_t* visible) {
  // Join nodes have no subtype and are turned away here along with null.
  if (!item || !item->subtype) return trvSetError(kErrDoesNotExist, "not a valid annot fit for alteration.");
  // Range and rectangle are worked on as copies: a null argument keeps the present value, and a
  // range that does not parse leaves the item untouched.
  PageRange pages = item->pages;
  if (range && pageRangeParse(&pages, range)) return trvGetError();
  FPRect box = item->rect;
  if (rect) fpRectFromTRVRect(&box, rect);
  return trvAnnotSetFields(&box, ownKind(item), item, &pages, flags ? *flags : item->flags,
                           visible ? *visible : item->visible);
}

AnnotItem* trvAnnotPrepend(AnnotItem* list, AnnotItem* item) {
  if (!item) return list;
  // The item's old next is overwritten, so it must be a single node; anything linked behind it
  // would be lost.
  item->next = list;
  return item;
}

AnnotItem* trvAnnotJoinLists(AnnotItem* list, AnnotItem* other) {
  if (!other) {
    // The failures below hand back the same list too, so the cleared error is what shows that
    // joining nothing is no failure.
    trvClearError();
    return list;
  }
  AnnotItem* last = list ? lastNode(list) : nullptr;
  // A second join, or one that leads back into the list, would make lists
  // that never end or that two owners free.
  if (last && (!last->subtype || reaches(other, last))) {
    trvSetError(kErrInvalidArgument, "trvAnnotJoinLists: the list is joined already");
    return list;
  }
  auto* join = static_cast<AnnotItem*>(trvMalloc(sizeof(AnnotItem), "Link annot"));
  if (!join) {
    trvSetError(kErrOutOfMemory, "trvAnnotJoinLists");
    return list;
  }
  std::memset(join, 0, sizeof(AnnotItem));
  // The join node sits between the lists: A1, A2 joined with B1 gives A1, A2, join, B1. With no
  // first list the join node itself becomes the head.
  join->next = other;
  if (!last) return join;
  last->next = join;
  return list;
}

// Skips join nodes, several in a row as well, so that walks with trvAnnotNext pass from one joined
// list into the next and see real items only.
AnnotItem* annotRealItem(AnnotItem* item) {
  while (item && !item->subtype) item = item->next;
  return item;
}

AnnotItem* trvAnnotNext(const AnnotItem* item) { return item ? annotRealItem(item->next) : nullptr; }

int trvAnnotOnPage(int32_t page, int32_t pageCount, const AnnotItem* item) {
  return item && pageRangeContains(page, pageCount, &item->pages) ? 1 : 0;
}

AnnotItem* trvAnnotFind(AnnotItem* list, const char* subtype, int32_t page, int32_t pageCount, TRVRect* rect,
                        int32_t* flags) {
  // Names are interned: a kind never named has no item, and the kind is
  // compared by its record before the slower page range.
  const FPName* kind = subtype ? fpNameFind(subtype) : nullptr;
  if (subtype && !kind) return nullptr;
  // The walk crosses joins and the first match in list order wins. Without a match, rect and flags
  // are left as the caller had them.
  for (AnnotItem* item = annotRealItem(list); item; item = trvAnnotNext(item)) {
    if (kind && item->subtype != kind) continue;
    if (!trvAnnotOnPage(page, pageCount, item)) continue;
    if (rect) trvRectFromFPRect(rect, &item->rect);
    if (flags) *flags = item->flags;
    return item;
  }
  return nullptr;
}

AnnotItem* trvAnnotFreeFirst(AnnotItem* item) {
  if (!item) return nullptr;
  // The link must be read before the node is freed.
  AnnotItem* next = item->next;
  trvAnnotFree(item);
  return next;
}

AnnotItem* trvAnnotFreeList(AnnotItem* list) {
  while (list) {
    // Also read before the node goes. Freeing stops after the join node and returns the list
    // behind it, which still belongs to its own owner: A1, A2, join, B1 frees three nodes and
    // returns B1.
    const bool join = !list->subtype;
    list = trvAnnotFreeFirst(list);
    if (join) return list;
  }
  return nullptr;
}

AnnotItem* trvAnnotRemove(AnnotItem* list, AnnotItem* item) {
  if (!item) return list;
  // Holding the address of the link lets the head be unlinked like any other node; the caller must
  // go on with the returned head.
  AnnotItem** link = &list;
  while (*link && (*link)->subtype && *link != item) link = &(*link)->next;
  if (*link == item) *link = item->next;
  trvAnnotFree(item);
  return list;
}

void trvAnnotFree(AnnotItem* item) {
  if (!item) return;
  // The item owns its four texts and its icons. The subtype and action are interned names shared
  // with other items, and the popup and next are only pointed to, so they stay.
  std::free(item->title);
  std::free(item->contents);
  std::free(item->subject);
  std::free(item->target);
  annotIconClear(&item->normalIcon);
  annotIconClear(&item->downIcon);
  std::free(item);
}
