/*
 * Finds optional entries without raising errors of its own. fpDictFindStored gets the raw value,
 * fpDictFind adds reference resolving and the type check, and the typed getters unwrap its result
 * or return null or a fallback.
 */
#include "core/objects/dict_find.h"

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"

FPObj* fpDictFindStored(FPDict* dict, const char* key) {
  // Dictionary keys are interned names, so a text with no name record cannot be a key, and the
  // search adds none to the name table.
  FPName* name = dict ? fpNameFind(key) : nullptr;
  FPDictEntry** slot = name ? fpDictFindSlot(dict, name) : nullptr;
  return slot && *slot ? &(*slot)->value : nullptr;
}

FPObj* fpDictFind(FPDict* dict, const char* key, uint8_t wantedType) {
  FPObj* value = fpDictFindStored(dict, key);
  if (value && value->type == kObjRef && wantedType != kObjRef) value = fpDocGetObj(dict->owner, value->v.key);
  // The type is tested after resolving, so a reference to an integer passes as kObjInt.
  if (!value || (wantedType != kObjAnyType && value->type != wantedType)) return nullptr;
  return value;
}

FPDict* fpDictFindDict(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key, kObjDict);
  return value ? value->v.dict : nullptr;
}

FPArray* fpDictFindArray(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key, kObjArray);
  return value ? value->v.array : nullptr;
}

FPName* fpDictFindName(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key, kObjName);
  return value ? value->v.name : nullptr;
}

FPStream* fpDictFindStream(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key, kObjFile);
  return value ? value->v.stream : nullptr;
}

int32_t fpDictIntOr(FPDict* dict, const char* key, int32_t fallback) {
  FPObj* value = fpDictFind(dict, key, kObjInt);
  return value ? value->v.integer : fallback;
}

// Asks for any type so that both number types arrive here; a real is stored as a double and
// narrowed to float.
float fpDictNumberOr(FPDict* dict, const char* key, float fallback) {
  FPObj* value = fpDictFind(dict, key);
  if (value && value->type == kObjInt) return static_cast<float>(value->v.integer);
  return value && value->type == kObjReal ? value->v.real : fallback;
}

// Any non-zero stored value becomes 1, but the fallback is returned as given.
int fpDictBoolOr(FPDict* dict, const char* key, int fallback) {
  FPObj* value = fpDictFind(dict, key, kObjBool);
  return value ? value->v.boolean != 0 : fallback;
}

FPDict* fpObjResolveDict(FPDoc* doc, const FPObj* object) {
  if (object && object->type == kObjRef) object = fpDocGetObj(doc, object->v.key);
  return object && object->type == kObjDict ? object->v.dict : nullptr;
}

// Interns the key, unlike the lookups, because a new entry may need a name not seen before.
int fpDictPutKey(FPDict* dict, const char* key, const FPObj* value) {
  FPName* name = value ? fpNameIntern(key) : nullptr;
  return name ? fpDictPut(dict, name, value) : trvGetError();
}
