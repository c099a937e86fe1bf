// Taking out of the PDF the annotations whose items were deleted.
#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/object_compare.h"
#include "doc/annots/page_annots.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"

namespace {

// 1 when some item of the list has the annotation as its own.
bool referred(AnnotItem* list, const FPObj* annotation) {
  for (AnnotItem* item = annotRealItem(list); item; item = trvAnnotNext(item)) {
    // An item that was not yet written has no annotation to compare.
    if (item->pdfAnnot.type == kObjNull) continue;
    // The same type and pointer settle the match without a call to fpObjEqual.
    if ((item->pdfAnnot.type == annotation->type && item->pdfAnnot.v.ptr == annotation->v.ptr) ||
        fpObjEqual(&item->pdfAnnot, annotation))
      return true;
  }
  return false;
}

void deleteFromPage(AnnotItem* list, FPPage* page) {
  // The index moves on only past an annotation that stays: after deleting number 1 of 0 to 2, the
  // former number 2 is looked at as 1. The count is read afresh each round for the same reason.
  for (int32_t i = 0; i < fpPageGetAnnotCount(page);) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (annotation && annotLinkKind(annotation) && !referred(list, annotation) && fpPageDeleteAnnot(page, i) == 0)
      continue;
    // A failed deletion ends up here as well, so the loop steps over that annotation instead of
    // trying it forever.
    trvClearError();
    ++i;
  }
}

}  // namespace

int trvAnnotDeleteRemoved(AnnotItem* list, FPDoc* doc) {
  // After a failed read the list lacks items for links that are still wanted, and each of those
  // would look deleted.
  if (!doc || doc->annotItemsRead == kAnnotReadFailed) return 0;
  const int32_t pageCount = fpDocGetPageCount(doc);
  for (int32_t index = 0; index < pageCount; ++index) {
    FPPage* page = fpDocGetPage(doc, index);
    if (!page) {
      trvClearError();
      continue;
    }
    deleteFromPage(list, page);
    fpPageRelease(page);
  }
  return 0;
}

int trvAnnotDeletePopup(FPPage* page, AnnotItem* item) {
  if (!item || !item->popup) return 0;
  const int32_t index = fpPageFindAnnot(page, item->popup);
  if (index < 0) return trvSetError(kErrNoSuchObject, "Cannot find a corresponding annotation in the PDF");
  if (int rc = fpPageDeleteAnnot(page, index)) return rc;
  // Cleared only once the deletion has worked; a later write of the note then leaves the popup
  // alone.
  item->popup = nullptr;
  return 0;
}
