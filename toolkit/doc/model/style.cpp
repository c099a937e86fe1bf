#include "doc/model/style.h"

#include <unordered_set>

#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "doc/model/dict_lookup.h"

namespace {

// The document's anonymous dictionaries, made on first use.
TRVBuffer* anonDicts(FPDoc* doc) {
  if (!doc->anonDicts) doc->anonDicts = trvBufferCreate();
  return doc->anonDicts;
}

}  // namespace

FPObj* styleLookup(FPDict* style, const char* key) {
  std::unordered_set<const FPDict*> seen;
  for (FPDict* dict = style; dict; dict = fpDictFindDict(dict, "Parent")) {
    if (!seen.insert(dict).second) return nullptr;
    if (FPObj* value = fpDictFindRaw(dict, key)) return value;
  }
  return nullptr;
}

int styleHasParent(FPDict* style) { return fpDictFindDict(style, "Parent") ? 1 : 0; }

int styleSetKey(FPDict* style, const char* key, const FPObj* value) {
  if (!style) return 0;
  FPName* name = fpNameIntern(key);
  if (!name) return trvGetError();
  return fpDictPut(style, name, value);
}

FPDict* ParaStyle(FPDict* parent) {
  if (!parent) {
    trvSetError(kErrInvalidArgument, "No parent style");
    return nullptr;
  }
  FPDoc* doc = parent->owner;
  FPDict* child = fpDictCreate(doc);
  if (!child) return nullptr;
  FPObj parentObj = {};
  parentObj.type = kObjDict;
  parentObj.v.dict = parent;
  if (styleSetKey(child, "Parent", &parentObj) != 0) return nullptr;
  TRVBuffer* list = anonDicts(doc);
  if (!list || trvBufferAddPtr(list, child) != 0) return nullptr;
  return child;
}
