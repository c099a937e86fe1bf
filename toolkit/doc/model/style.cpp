#include "doc/model/style.h"

#include <unordered_set>
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/dict_find.h"
#include "doc/model/struct_attrs.h"
#include "doc/model/struct_tree.h"

namespace {

// The document's anonymous dictionaries, made on first use.
TRVBuffer* anonDicts(FPDoc* doc) {
  if (!doc->anonDicts) doc->anonDicts = trvBufferCreate();
  return doc->anonDicts;
}

// The Layout attribute `key` of the structure element of the marked
// content the dictionary names by "MCID" and "PageNo"; the element's
// dictionary in `*owner`.
FPObj* layoutAttribute(FPDict* dict, const char* key, FPDict** owner) {
  const FPObj* mcid = fpDictFindStored(dict, "MCID");
  const FPObj* pageNo = fpDictFindStored(dict, "PageNo");
  if (!mcid || !pageNo || mcid->type != kObjInt || pageNo->type != kObjInt) return nullptr;
  const FPObj marked = fpObjMakeDict(dict);
  FPObj* element = fpTagFromMarkedContent(&marked);
  if (!element || element->type != kObjDict) return nullptr;
  FPObj* value = fpTagGetAttribute(element, "Layout", key);
  if (value) *owner = element->v.dict;
  return value;
}

}  // namespace

FPObj* styleLookupOwner(FPDict* style, const char* key, FPDict** owner) {
  std::unordered_set<const FPDict*> seen;
  std::vector<FPDict*> chain;
  *owner = nullptr;
  for (FPDict* dict = style; dict; dict = fpDictFindDict(dict, "Parent")) {
    if (!seen.insert(dict).second || static_cast<int>(chain.size()) >= kStyleDepthLimit) {
      trvSetError(kErrLimitCheck, "Style parents loop or nest too deeply");
      return nullptr;
    }
    if (FPObj* value = fpDictFindStored(dict, key)) {
      *owner = dict;
      return value;
    }
    chain.push_back(dict);
  }
  // The chain lacks the key: a dictionary tied to marked content of a tagged
  // page asks its structure element, the farthest ancestor first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (FPObj* value = layoutAttribute(*it, key, owner)) return value;
  return nullptr;
}

FPObj* styleLookup(FPDict* style, const char* key) {
  FPDict* owner = nullptr;
  return styleLookupOwner(style, key, &owner);
}

int styleHasParent(FPDict* style) { return fpDictFindDict(style, "Parent") ? 1 : 0; }

int styleSetKey(FPDict* style, const char* key, const FPObj* value) {
  return style ? fpDictPutKey(style, key, value) : 0;
}

FPDict* ParaStyle(FPDict* parent) {
  if (!parent) {
    trvSetError(kErrInvalidArgument, "No parent style");
    return nullptr;
  }
  FPDoc* doc = parent->owner;
  FPDict* child = fpDictCreate(doc);
  if (!child) return nullptr;
  FPObj parentObj = fpObjMakeDict(parent);
  if (styleSetKey(child, "Parent", &parentObj) != 0) return nullptr;
  TRVBuffer* list = anonDicts(doc);
  if (!list || trvBufferAddPtr(list, child) != 0) return nullptr;
  return child;
}
