/*
 * Stores and recognises links between document structures. What can be referred to is decided in
 * one place, by the key an object has of its own: linkTo turns a key other than 0 into a reference
 * and copies any other value, and both the dictionary and the array put go through it. The
 * comparison uses the same key, so it recognises what those puts stored.
 */
#include "doc/model/dict_link.h"

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_compare.h"
#include "core/objects/dict_find.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"

FPObjKey fpObjOwnKey(const FPObj* value) {
  if (!value) return 0;
  switch (value->type) {
    case kObjRef: return value->v.key;
    case kObjDict: return value->v.dict->ownKey;
    case kObjArray: return value->v.array->ownKey;
    case kObjFile: return value->v.stream && value->v.stream->dict ? value->v.stream->dict->ownKey : 0;
    default: return 0;
  }
}

namespace {

// A reference to what `target` stands for when it is an object, else itself.
FPObj linkTo(const FPObj* target) {
  // A dictionary whose own key is 12 becomes a reference to 12, so both places share one object.
  // With key 0 there is nothing to refer to, and the value itself is stored.
  const FPObjKey own = fpObjOwnKey(target);
  return own ? fpObjMakeRef(own) : *target;
}

}  // namespace

int fpDictPutLink(FPDict* dict, const char* key, const FPObj* target) {
  if (!dict || !target) return trvSetError(kErrInvalidArgument, "Nothing to link under /%s", key);
  const FPObj link = linkTo(target);
  return fpDictPutKey(dict, key, &link);
}

int fpArrayAppendLink(FPArray* array, const FPObj* target) {
  if (!target) return trvSetError(kErrInvalidArgument, "Nothing to link");
  const FPObj link = linkTo(target);
  return fpArrayAppend(array, &link);
}

FPArray* fpDictArrayMade(FPDict* dict, const char* key) {
  if (FPArray* array = fpDictFindArray(dict, key)) return array;
  if (!dict) {
    trvSetError(kErrInvalidArgument, "No dictionary for /%s", key);
    return nullptr;
  }
  FPArray* array = fpArrayCreate(dict->owner, 0);
  // The array is tested before the put, so a failed creation leaves the dictionary unchanged.
  const FPObj value = fpObjMakeArray(array);
  return array && fpDictPutKey(dict, key, &value) == 0 ? array : nullptr;
}

void fpDictRemoveEntry(FPDict* dict, const char* key) {
  if (FPName* name = fpNameFind(key)) fpDictRemoveKey(dict, name);
}

int fpObjIsLinkTo(const FPObj* element, const FPObj* target) {
  if (!element || !target) return 0;
  const FPObjKey key = fpObjOwnKey(target);
  // Two references are compared by key alone, without loading the object. An element stored
  // directly falls through to the comparison by value.
  if (key != 0 && element->type == kObjRef) return element->v.key == key ? 1 : 0;
  return fpObjEqual(element, target) ? 1 : 0;
}

int fpDictPutName(FPDict* dict, const char* key, const char* name) {
  const FPObj* value = fpObjName(name);
  return value ? fpDictPutLink(dict, key, value) : trvGetError();
}
