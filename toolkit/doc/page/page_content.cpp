/*
 * Takes a page's Contents and Resources entries out as values and puts them back later. Both
 * directions work on the page dictionary without loading a page record; a record that is already
 * loaded is made to drop its parsed list after a put.
 */
#include "doc/page/page_content.h"

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "doc/page/page.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"

namespace {

FPDict* pageDict(FPDoc* doc, int32_t index) {
  if (!doc || !doc->pageRefs || index < 0 || index >= doc->pageCount) {
    trvSetError(kErrOutOfRange, "fpDocGetPage: pageNum");
    return nullptr;
  }
  FPObj* object = fpDocGetObj(doc, doc->pageRefs[index]);
  if (!object || object->type != kObjDict) {
    trvSetError(kErrNoSuchObject, "Page dictionary");
    return nullptr;
  }
  return object->v.dict;
}

// Returns the entry as stored, so a reference stays a reference and an inherited value is not
// picked up.
FPObj entryOf(FPDict* dict, const char* key) {
  const FPObj* stored = fpDictFindStored(dict, key);
  return stored ? *stored : FPObj{};
}

// A null value stands for an absent entry, so putting it removes the key.
int putEntry(FPDict* dict, const char* key, const FPObj& value) {
  if (value.type != kObjNull) return fpDictPutKey(dict, key, &value);
  if (fpDictFindStored(dict, key)) fpDictRemoveKey(dict, fpNameFind(key));
  return 0;
}

}  // namespace

int fpPageContentGet(FPDoc* doc, int32_t index, FPPageContent* content) {
  FPDict* dict = pageDict(doc, index);
  if (!dict) return trvGetError();
  content->contents = entryOf(dict, "Contents");
  content->resources = entryOf(dict, "Resources");
  return 0;
}

int fpPageContentPut(FPDoc* doc, int32_t index, const FPPageContent* content) {
  FPDict* dict = pageDict(doc, index);
  if (!dict) return trvGetError();
  if (int rc = putEntry(dict, "Contents", content->contents)) return rc;
  if (int rc = putEntry(dict, "Resources", content->resources)) return rc;
  if (FPPage* page = doc->pages ? doc->pages[index] : nullptr) {
    fpPageEndTextEdit(page);
    // Needed as well because ending text editing only compacts the list of a modified page, which
    // would leave the old content on display.
    fpPageUnparse(page);
    fpPageSetModified(page);
  }
  return 0;
}
