/*
 * Reads optional entries by following a stored reference once and then testing the type, so an
 * absent key, a failed load and a wrong type all end in the fallback.
 */
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"

FPObj* fpDictFindValue(FPDict* dict, const char* key) {
  FPDictEntry** slot = dict ? fpDictFindSlot(dict, fpNameFind(key)) : nullptr;
  if (!slot || !*slot) return nullptr;
  FPObj* value = &(*slot)->value;
  return value->type == kObjRef ? fpDocGetObj(dict->owner, value->v.key) : value;
}

// No conversion is made: a real such as 3.0 also gives the fallback.
int32_t fpDictIntOr(FPDict* dict, const char* key, int32_t fallback) {
  FPObj* value = fpDictFindValue(dict, key);
  return value && value->type == kObjInt ? value->v.integer : fallback;
}

int fpDictBoolOr(FPDict* dict, const char* key, int fallback) {
  FPObj* value = fpDictFindValue(dict, key);
  return value && value->type == kObjBool ? value->v.boolean != 0 : fallback;
}
