/*
 * Looks up optional dictionary keys in layers: the raw lookup finds the stored value, the next
 * follows a reference, and the dictionary variants check the type of the result.
 */
#include "doc/model/dict_lookup.h"

#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"

FPObj* fpDictFindRaw(FPDict* dict, const char* key) {
  if (!dict) return nullptr;
  FPName* name = fpNameFind(key);
  if (!name) return nullptr;
  FPDictEntry** slot = fpDictFindSlot(dict, name);
  return slot && *slot ? &(*slot)->value : nullptr;
}

FPObj* fpDictFind(FPDict* dict, const char* key) {
  FPObj* value = fpDictFindRaw(dict, key);
  // The key is resolved in the document owning the dictionary. One step is followed here; the
  // object loaded is returned as it is.
  if (value && value->type == kObjRef) return fpDocGetObj(dict->owner, value->v.key);
  return value;
}

FPDict* fpDictFindDict(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key);
  return value && value->type == kObjDict ? value->v.dict : nullptr;
}

FPDict* fpObjResolveDict(FPDoc* doc, const FPObj* object) {
  if (object && object->type == kObjRef) object = fpDocGetObj(doc, object->v.key);
  return object && object->type == kObjDict ? object->v.dict : nullptr;
}
