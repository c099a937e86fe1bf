#include "doc/annots/page_annots.h"

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

namespace {

// The page's /Annots, when its dictionary is one of the page's document.
FPArray* annotsOf(FPPage* page) {
  if (!page || !page->dict || page->dict->owner != page->doc) return nullptr;
  return fpDictFindArray(page->dict, "Annots");
}

}  // namespace

int32_t fpPageGetAnnotCount(FPPage* page) { return fpArrayCount(annotsOf(page)); }

FPObj* fpPageGetAnnot(FPPage* page, int32_t index) {
  FPArray* annots = annotsOf(page);
  if (!annots) return nullptr;
  if (index < 0 || index >= fpArrayCount(annots)) {
    trvSetError(kErrOutOfRange, "Array index out of bounds");
    return nullptr;
  }
  return fpArrayGetObj(annots, index);
}

int fpPageAddAnnot(FPPage* page, const FPObj* annotation) {
  if (!page || !page->dict) return trvSetError(kErrInvalidArgument, "No page for the annotation");
  FPArray* annots = fpDictArrayMade(page->dict, "Annots");
  return annots ? fpArrayAppendLink(annots, annotation) : trvGetError();
}

int32_t fpPageFindAnnot(FPPage* page, const FPObj* annotation) {
  FPArray* annots = annotsOf(page);
  for (int32_t i = 0; annotation && i < fpArrayCount(annots); ++i) {
    if (fpObjIsLinkTo(&annots->elements[i], annotation)) return i;
  }
  return -1;
}

int fpPageDeleteAnnot(FPPage* page, int32_t index) {
  FPArray* annots = annotsOf(page);
  if (!annots) return 0;
  if (index < 0 || index >= fpArrayCount(annots)) {
    return trvSetError(kErrOutOfRange, "Index out of range for fpPageDeleteAnnot");
  }
  const FPObj element = annots->elements[index];
  if (element.type == kObjRef) {
    fpDocUnloadObj(page->doc, element.v.key);
    fpDocDeleteObj(page->doc, element.v.key);
  }
  return fpArrayDelete(annots, index);
}
