/*
 * Goes through the page references and takes out of each loaded page's /Contents the references
 * that no longer lead to an object. The page references must be filled in before.
 */
#include "doc/page/cut_pages.h"

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"

namespace {

// Whether `value` names an object the file no longer holds. A failure to
// load is the cut's, unless memory ran out (then `*rc` says so).
bool isLost(FPDoc* doc, const FPObj& value, int* rc) {
  if (value.type != kObjRef) return false;
  // Cleared first, so that an older memory error is not taken for this load's.
  trvClearError();
  const FPObj* object = fpDocGetObj(doc, value.v.key);
  if (!object && trvGetError() == kErrOutOfMemory) *rc = kErrOutOfMemory;
  trvClearError();
  return !object || object->type == kObjNull;
}

int dropFromPage(FPDoc* doc, FPDict* page) {
  int rc = 0;
  // The entry is taken as stored: a reference must still be seen as one to be tested.
  FPObj* contents = fpDictFindStored(page, "Contents");
  if (!contents) return 0;
  if (isLost(doc, *contents, &rc)) {
    FPName* name = fpNameIntern("Contents");
    if (!name) return trvGetError();
    fpDictRemoveKey(page, name);
    return rc;
  }
  FPObj* array = contents->type == kObjRef ? fpDocGetObj(doc, contents->v.key) : contents;
  if (!array || array->type != kObjArray) return rc;
  // Runs from the end, since a deletion moves the later elements down: removing element 1 of 3
  // shifts only element 2, already tested.
  for (int32_t i = fpArrayCount(array->v.array) - 1; i >= 0 && rc == 0; --i)
    if (isLost(doc, array->v.array->elements[i], &rc)) rc = fpArrayDelete(array->v.array, i);
  return rc;
}

}  // namespace

int fpDocDropLostContents(FPDoc* doc) {
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPObj* page = fpDocGetObj(doc, doc->pageRefs[i]);
    if (!page || page->type != kObjDict) continue;
    if (int rc = dropFromPage(doc, page->v.dict)) return rc;
  }
  // Pages that did not load were passed over, so their errors must not outlast the success.
  trvClearError();
  return 0;
}
