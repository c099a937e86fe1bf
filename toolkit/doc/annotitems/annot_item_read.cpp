// Reading a document's links, boxes and notes into annotation items.
#include <algorithm>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"

namespace {

// The last page of a box that starts on `first` and spans `end` pages (the
// whole rest of the document for kAnnotEndLastPage; at least one page).
int32_t lastPageOf(int32_t first, int32_t end) {
  if (end == kAnnotEndLastPage) return kPageRangeLastPage;
  const int64_t last = static_cast<int64_t>(first) + std::max(end, 1) - 1;
  return static_cast<int32_t>(std::min<int64_t>(last, kPageRangeLastPage));
}

// Whether the annotation's /Rect reads as numbers: one that does not is
// passed over, the rest of the page's annotations kept.
bool annotPlaceKnown(const FPObj* annotation) {
  FPRect rect{};
  if (fpAnnotGetRect(annotation, &rect) == 0) return true;
  trvClearError();
  return false;
}

// A link or box item for the Link `annotation` of `page` (index `pageIndex`).
AnnotItem* readLink(const FPObj* annotation, const AnnotKind* kind, FPPage* page, int32_t pageIndex) {
  FPDict* action = fpDictFindDict(annotation->v.dict, "A");
  const int32_t flags = fpDictIntOr(action, "Flags", 0);
  const int32_t end = fpDictIntOr(action, "End", 1);
  FPRect rect{};
  fpAnnotGetRect(annotation, &rect);
  annotRectToUpright(page, &rect);
  FPName* subtype = fpNameIntern(kind->link ? "Link" : kind->name);
  AnnotItem* item = subtype ? trvAnnotNewBox(&rect, subtype, pageIndex, lastPageOf(pageIndex, end), flags, 0) : nullptr;
  if (!item) return nullptr;
  if (kind->link && !(item->action = fpNameIntern(kind->name))) {
    trvAnnotFree(item);
    return nullptr;
  }
  item->visible = (flags & 1) ? 0 : fpAnnotHasAppearance(annotation);
  item->pdfAnnot = *annotation;
  return item;
}

// The page's items in front of `*list` (with `boxesOnly`, its box items
// only); false when memory ran out (the list's own items are then freed
// and *list null).
bool readPage(FPPage* page, int32_t pageIndex, AnnotItem** list, bool boxesOnly) {
  const int32_t count = fpPageGetAnnotCount(page);
  for (int32_t i = 0; i < count; ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (!annotation || annotation->type != kObjDict) {
      trvClearError();
      continue;
    }
    if (!annotPlaceKnown(annotation)) continue;
    if (const AnnotKind* kind = annotLinkKind(annotation)) {
      if (boxesOnly && kind->link) continue;
      AnnotItem* item = readLink(annotation, kind, page, pageIndex);
      if (!item) {
        trvAnnotFreeList(*list);
        *list = nullptr;
        return false;
      }
      *list = trvAnnotPrepend(*list, item);
    } else if (!boxesOnly && annotHasSubtype(annotation, "Text")) {
      FPName* text = fpNameIntern("Text");
      *list = text ? parseTextAnnot(annotation, page, *list, text) : nullptr;
      if (!*list) return false;
    }
  }
  return true;
}

AnnotItem* readFromDoc(AnnotItem* list, FPDoc* doc, bool boxesOnly) {
  if (!doc) return list;
  trvClearError();
  const int32_t pageCount = fpDocGetPageCount(doc);
  for (int32_t index = 0; index < pageCount; ++index) {
    FPPage* page = fpDocGetPage(doc, index);
    if (!page) {
      trvClearError();
      continue;
    }
    const bool read = readPage(page, index, &list, boxesOnly);
    fpPageRelease(page);
    if (!read) {
      doc->annotItemsRead = kAnnotReadFailed;
      trvSetError(kErrOutOfMemory, "No room for annots");
      return nullptr;
    }
  }
  // Pages and entries passed over leave their errors behind: a whole read
  // reports none, so an empty list is told apart from a failed read.
  trvClearError();
  // A read of the boxes alone is no whole read: it must not let a save take
  // out the links that a failed whole read left without items.
  if (!boxesOnly) doc->annotItemsRead = kAnnotReadWhole;
  return list;
}

}  // namespace

AnnotItem* trvAnnotReadFromDoc(AnnotItem* list, FPDoc* doc) { return readFromDoc(list, doc, false); }

AnnotItem* trvAnnotReadBoxesFromDoc(AnnotItem* list, FPDoc* doc) { return readFromDoc(list, doc, true); }
