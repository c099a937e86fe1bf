// Writing link and box items into their Link annotations.
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"

namespace {

// How the annotation's border is drawn: width, dash and colour in bytes.
struct Border {
  int32_t width;
  int dashed;
  uint8_t colour[3];
};

// The border of an annotation the item had already; its colour from /C
// (the kind's colour when /C is too short).
void readBorder(const FPObj* annotation, Border* border) {
  if (fpAnnotGetBorderWidth(annotation, &border->width, &border->dashed)) trvClearError();
  float colour[3];
  if (fpAnnotGetColour(annotation, &colour[0], &colour[1], &colour[2])) {
    trvClearError();
    return;
  }
  for (int i = 0; i < 3; ++i) border->colour[i] = static_cast<uint8_t>(fpTruncateToInt(colour[i] * 255));
}

// Where a new go-to link leads, by the item's fit kind.
int writeDest(FPDoc* doc, const FPObj* annotation, const AnnotItem* item) {
  switch (item->fitKind) {
    case kAnnotFitXYZ:
      return fpAnnotSetDestXYZ(doc, annotation, item->destPage, item->destTopLeft, item->destZoom);
    case kAnnotFitRect:
      return fpAnnotSetDestFitR(doc, annotation, item->destPage, item->destTopLeft, item->destBottomRight);
    default:
      return fpAnnotSetDestFit(doc, annotation, item->destPage);
  }
}

// The details of a new link's action.
int writeActionDetails(FPDoc* doc, const FPObj* annotation, const AnnotItem* item) {
  const char* action = item->action ? item->action->text : "";
  if (std::strcmp(action, "GoTo") == 0) return writeDest(doc, annotation, item);
  if (std::strcmp(action, "URI") == 0) return fpAnnotSetActionURI(doc, annotation, item->target);
  if (std::strcmp(action, "Launch") == 0) return fpAnnotSetActionFile(doc, annotation, item->target);
  return 0;
}

// A new Link over `rect` (page space) on the page with the item's action,
// appended to the page's /Annots. Null with the error.
FPObj* makeLink(FPDoc* doc, FPPage* page, const FPRect* rect, const AnnotItem* item) {
  FPObj* annotation = fpAnnotNew(doc, rect, "Link");
  const char* action = item->action ? item->action->text : item->subtype->text;
  if (!annotation || !fpAnnotAddAction(annotation, action)) return nullptr;
  if (writeActionDetails(doc, annotation, item) || fpPageAddAnnot(page, annotation)) return nullptr;
  return annotation;
}

// Puts an integer into the link's action unless it holds that value
// already: a link that leads through /Dest has no action and takes no
// zero.
int putActionInt(const FPObj* annotation, const char* key, int32_t value) {
  if (!annotHasSubtype(annotation, "Link")) return trvSetError(kErrTypeCheck, "Invalid annotation type, not a link");
  FPDict* action = fpDictFindDict(annotation->v.dict, "A");
  if (fpDictIntOr(action, key, 0) == value && (action || value == 0)) return 0;
  if (!action) return trvSetError(kErrMissingKey, "/A Missing from dictionary");
  return fpDictPutKey(action, key, fpObjInt(value));
}

// /End of a box: the pages of the first part of its range.
int32_t boxEnd(const AnnotItem* item) {
  if (pageRangePartLast(&item->pages, 0) >= kPageRangeLastPage) return kAnnotEndLastPage;
  return pageRangePartCount(&item->pages, 0);
}

int writeLinkOnPage(AnnotItem* item, FPDoc* doc, FPPage* page) {
  const AnnotKind* kind = annotItemKind(item);
  Border border{1, 0, {192, 192, 192}};
  if (kind) border = {1, 0, {kind->red, kind->green, kind->blue}};
  FPRect rect = item->rect;
  annotRectToPage(page, &rect);
  const FPObj* annotation = &item->pdfAnnot;
  if (item->pdfAnnot.type != kObjNull) {
    if (item->pdfAnnot.type != kObjDict) return 0;
    if (int rc = annotItemPutRect(doc, annotation, &rect)) return rc;
    readBorder(annotation, &border);
  } else if (!(annotation = makeLink(doc, page, &rect, item))) {
    return trvGetError();
  }
  if (kind) {
    if (int rc = putActionInt(annotation, "Flags", item->flags)) return rc;
    if (!kind->link) {
      if (int rc = putActionInt(annotation, "End", boxEnd(item))) return rc;
    }
  }
  if (!item->visible) border.width = 0;
  if (int rc = fpAnnotSetBorderWidth(annotation, border.width, border.dashed)) return rc;
  if (int rc = fpAnnotSetColour(annotation, border.colour[0] / 255.0f, border.colour[1] / 255.0f,
                                border.colour[2] / 255.0f))
    return rc;
  item->pdfAnnot = *annotation;
  return 0;
}

}  // namespace

int trvAnnotWriteToDoc(AnnotItem* item, FPDoc* doc) {
  if (!item) return 0;
  if (!doc) return trvSetError(kErrDoesNotExist, "Not a valid fpDoc to add annotations to.");
  if (annotIsNote(item)) return trvAnnotWriteNote(item, doc);
  const int32_t pageIndex =
      item->sourcePage != item->destPage ? item->sourcePage : annotFirstPage(item, fpDocGetPageCount(doc));
  FPPage* page = fpDocGetPage(doc, pageIndex);
  if (!page) return trvGetError();
  const int rc = writeLinkOnPage(item, doc, page);
  fpPageRelease(page);
  return rc;
}

int trvAnnotWriteListToDoc(AnnotItem* list, FPDoc* doc) {
  for (AnnotItem* item = annotRealItem(list); item; item = trvAnnotNext(item)) {
    if (int rc = trvAnnotWriteToDoc(item, doc)) return rc;
  }
  return 0;
}
