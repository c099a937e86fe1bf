/*
 * Reads, walks, merges and builds dictionaries, with fpDictGetObj and fpObjGetDictEntry setting
 * the error status for an absent key. A lookup by text finds the name record, then the entry's
 * slot, and where references are followed, loads the target through the document that owns the
 * dictionary. The walks hand small adapter visitors to fpDictForEach, and the last two functions
 * make new dictionaries, from an array's pairs or as a numbered object.
 */
#include <cstring>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"

namespace {

FPObj* resolve(FPDoc* owner, FPObj* value) {
  return value->type == kObjRef ? fpDocGetObj(owner, value->v.key) : value;
}

FPObj* findValue(FPDict* dict, const FPName* name) {
  FPDictEntry** slot = fpDictFindSlot(dict, name);
  return slot && *slot ? &(*slot)->value : nullptr;
}

struct ResolvedWalk {
  FPDictVisit visit;
  void* userData;
  FPDoc* owner;
};

// Sits between fpDictForEach and the caller's visitor: unpacks the walk, swaps a reference for its
// target, and gives 1 without calling the visitor when the target cannot be had.
int visitResolved(const char* key, FPObj* value, void* userData) {
  auto* walk = static_cast<ResolvedWalk*>(userData);
  FPObj* resolved = resolve(walk->owner, value);
  if (!resolved) return 1;
  return walk->visit(key, resolved, walk->userData);
}

int putInto(const char* key, FPObj* value, void* userData) {
  FPName* name = fpNameIntern(key);
  if (!name) return 1;
  return fpDictPut(static_cast<FPDict*>(userData), name, value);
}

}  // namespace

FPObj* fpDictGetObj(FPDict* dict, const char* key, uint8_t wantedType) {
  FPObj* value = dict ? findValue(dict, fpNameFind(key)) : nullptr;
  if (!value) {
    trvSetError(kErrMissingKey, "/%s Missing from dictionary", key);
    return nullptr;
  }
  // Asking for kObjRef keeps the stored reference; with another wanted type the check below sees
  // the target's type, not kObjRef.
  if (wantedType != kObjRef) value = resolve(dict->owner, value);
  if (!value) return nullptr;
  if (value->type != wantedType) {
    trvSetError(kErrTypeCheck, "/%s", key);
    return nullptr;
  }
  return value;
}

FPObj* fpObjDictGetObj(const FPObj* dictObject, const char* key, uint8_t wantedType) {
  if (!dictObject || dictObject->type != kObjDict) {
    trvSetError(kErrTypeCheck, "Not a dictionary");
    return nullptr;
  }
  return fpDictGetObj(dictObject->v.dict, key, wantedType);
}

// Null and the null object mean different things here: an object without a dictionary gives
// fpObjNull(), while a dictionary without the entry gives nullptr and an error. A stream is looked
// up in its own dictionary.
FPObj* fpObjGetDictEntry(const FPObj* object, const FPName* name) {
  FPDict* dict = nullptr;
  if (object && object->type == kObjDict) dict = object->v.dict;
  if (object && object->type == kObjFile && object->v.stream) dict = object->v.stream->dict;
  if (!dict) return fpObjNull();
  FPObj* value = findValue(dict, name);
  if (!value) {
    trvSetError(kErrMissingKey, "/%s missing from dictionary", name ? name->text : "");
    return nullptr;
  }
  return resolve(dict->owner, value);
}

// References are not followed, so a string held indirectly gives -1, as an absent key does. Longer
// text is cut to leave room for the terminator: 20 bytes into a buffer of 8 copies 7, ends at
// buffer[7] and returns 7.
int fpDictGetStringBuf(FPDict* dict, const char* key, char* buffer, int size) {
  FPObj* value = dict ? findValue(dict, fpNameFind(key)) : nullptr;
  if (!value || value->type != kObjString || size <= 0) return -1;
  uint32_t count = value->v.string->length;
  if (count > static_cast<uint32_t>(size - 1)) count = static_cast<uint32_t>(size - 1);
  std::memcpy(buffer, value->v.string->bytes, count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

int fpDictForEachResolved(const FPObj* dictObject, FPDictVisit visit, void* userData) {
  if (!dictObject || dictObject->type != kObjDict) return trvSetError(kErrTypeCheck, "Not a dictionary");
  ResolvedWalk walk = {visit, userData, dictObject->v.dict->owner};
  return fpDictForEach(dictObject->v.dict, visitResolved, &walk);
}

int fpDictMerge(FPDict* destination, FPDict* source) { return fpDictForEach(source, putInto, destination); }

FPDict* fpArrayToDict(FPDoc* doc, FPArray* array) {
  FPDict* dict = fpDictCreate(doc);
  if (!dict) return nullptr;
  // Takes name and value pairs: with 5 elements, i is 0 and 2, and the last element is not read.
  for (int32_t i = 0; i + 1 < array->count; i += 2) {
    const FPObj& key = array->elements[i];
    if (key.type != kObjName) {
      trvSetError(kErrSyntax, "Cannot convert array to dict");
      return nullptr;
    }
    if (fpDictPut(dict, key.v.name, &array->elements[i + 1]) != 0) return nullptr;
  }
  return dict;
}

FPDict* fpDocNewDictObj(FPDoc* doc) {
  FPObjKey key = fpDocNewObjNum(doc);
  // Object number 0 signals that no number could be given.
  if (fpObjKeyNumber(key) == 0) return nullptr;
  FPDict* dict = fpDictCreate(doc);
  if (!dict) return nullptr;
  FPObj object = fpObjMakeDict(dict);
  if (fpDocStoreObj(doc, fpObjKeyNumber(key), fpObjKeyGeneration(key), &object) != 0) return nullptr;
  return dict;
}
