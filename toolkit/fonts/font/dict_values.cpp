/*
 * Reads and writes dictionary values by text key. The typed getters all go through dictValue,
 * which follows a reference, so they test the type of the object referred to. The put functions
 * build a value and pass it to dictPut, and report failure through the current error code.
 */
#include "fonts/font/dict_values.h"

#include <cstring>

#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"

FPObj* dictValue(FPDict* dict, const char* key) {
  // A null dictionary, or a key for which fpNameFind has no name, counts as an absent entry.
  FPName* name = dict ? fpNameFind(key) : nullptr;
  FPDictEntry** slot = name ? fpDictFindSlot(dict, name) : nullptr;
  if (!slot || !*slot) return nullptr;
  FPObj* value = &(*slot)->value;
  // The owning document resolves the reference; the result can be null, so callers test it before
  // its type.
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

// On false `result` is left untouched, so a caller can preset a default. A real number is refused,
// even a whole one.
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
  // Large integers may be rounded, as a float holds them exactly only up to 2^24.
  return true;
}

int dictPut(FPDict* dict, const char* key, const FPObj* value) {
  FPName* name = fpNameIntern(key);
  return name ? fpDictPut(dict, name, value) : trvGetError();
}

int dictPutName(FPDict* dict, const char* key, const char* text) {
  FPObj* value = fpObjName(text);
  return value ? dictPut(dict, key, value) : trvGetError();
}

int dictPutInt(FPDict* dict, const char* key, int32_t value) { return dictPut(dict, key, fpObjInt(value)); }

int dictPutReal(FPDict* dict, const char* key, float value) { return dictPut(dict, key, fpObjReal(value)); }

int dictPutString(FPDict* dict, const char* key, const char* text) {
  FPObj value = {};
  value.type = kObjString;
  // The string is created on the owning document's main chain, so `dict` must not be null; `text`
  // ends at its first zero byte.
  value.v.string = fpStringCreate(dict->owner->mainChain, text, static_cast<uint32_t>(std::strlen(text)));
  return value.v.string ? dictPut(dict, key, &value) : trvGetError();
}

FPObj refValue(FPObjKey key) {
  FPObj ref = {};
  ref.type = kObjRef;
  ref.v.key = key;
  return ref;
}

// The pointer is stored untyped, so `type` must be the kind that matches `record`; the getters
// rely on it to choose the member they read.
FPObj recordValue(uint8_t type, void* record) {
  FPObj value = {};
  value.type = type;
  value.v.ptr = record;
  return value;
}
