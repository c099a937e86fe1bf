/*
 * Builds an explicit destination by appending the page, the view name and the numbers in turn,
 * giving null at the first step that fails.
 */
#include "doc/navigate/dest_make.h"

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"

FPArray* fpDestArrayCreate(FPDoc* doc, int32_t pageIndex, const char* view, const float* values, int count) {
  if (!doc || !doc->pageRefs || pageIndex < 0 || pageIndex >= doc->pageCount) {
    trvSetError(kErrOutOfRange, "fpDocGetPage: pageNum");
    return nullptr;
  }
  FPArray* array = fpArrayCreate(doc, 0);
  if (!array) return nullptr;
  // The page goes in by its key, so the array refers to the page object instead of holding its
  // dictionary.
  const FPObj page = fpObjMakeRef(doc->pageRefs[pageIndex]);
  const FPObj* name = fpObjName(view);
  if (!name || fpArrayAppend(array, &page) || fpArrayAppend(array, name)) return nullptr;
  for (int i = 0; i < count; ++i) {
    if (fpArrayAppend(array, fpObjReal(values[i]))) return nullptr;
  }
  return array;
}
