#include "fonts/font/dict_values.h"

#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"

FPObj* dictValue(FPDict* dict, const char* key) {
  FPName* name = dict ? fpNameFind(key) : nullptr;
  FPDictEntry** slot = name ? fpDictFindSlot(dict, name) : nullptr;
  if (!slot || !*slot) return nullptr;
  FPObj* value = &(*slot)->value;
  return value->type == kObjRef ? fpDocGetObj(dict->owner, value->v.key) : value;
}

FPDict* dictDict(FPDict* dict, const char* key) {
  FPObj* value = dictValue(dict, key);
  return value && value->type == kObjDict ? value->v.dict : nullptr;
}

FPArray* dictArray(FPDict* dict, const char* key) {
  FPObj* value = dictValue(dict, key);
  return value && value->type == kObjArray ? value->v.array : nullptr;
}

FPName* dictName(FPDict* dict, const char* key) {
  FPObj* value = dictValue(dict, key);
  return value && value->type == kObjName ? value->v.name : nullptr;
}

bool dictInt(FPDict* dict, const char* key, int32_t* result) {
  FPObj* value = dictValue(dict, key);
  if (!value || value->type != kObjInt) return false;
  *result = value->v.integer;
  return true;
}

bool dictNumber(FPDict* dict, const char* key, float* result) {
  FPObj* value = dictValue(dict, key);
  if (!value || (value->type != kObjInt && value->type != kObjReal)) return false;
  *result = value->type == kObjInt ? static_cast<float>(value->v.integer) : value->v.real;
  return true;
}
