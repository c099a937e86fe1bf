// The application's list of the annotation items made since it started.
#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/annots/page_annots.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/entry_points.h"

int deleteAnnotFromPage(FPPage* page, const AnnotItem* item) {
  const int32_t index = fpPageFindAnnot(page, &item->pdfAnnot);
  if (index < 0) return trvSetError(3, "Cannot find a corresponding annotation in the PDF");
  return fpPageDeleteAnnot(page, index);
}

void SollexAppState::UpdateRulerUnit() { rulerUnitIndex_ = context_ ? getRulerUnitIndex(context_) : 1; }

void SollexAppState::FreeAnnotList() {
  // A join node ends what the list owns; what follows it belongs elsewhere.
  trvAnnotFreeList(annots_);
  annots_ = nullptr;
}

int SollexAppState::AddAnnot(AnnotItem* item) {
  if (!item) return 0;
  annots_ = trvAnnotPrepend(annots_, item);
  FPDoc* doc = getDocFPDoc(getCurrentDoc());
  return doc ? trvAnnotWriteToDoc(item, doc) : 0;
}

int SollexAppState::DeleteAnnot(AnnotItem* item, FPPage* page) {
  if (!item) return 0;
  int rc = 0;
  if (page && item->pdfAnnot.type != kObjNull && getDocFPDoc(getCurrentDoc())) rc = deleteAnnotFromPage(page, item);
  annots_ = trvAnnotRemove(annots_, item);
  return rc;
}
