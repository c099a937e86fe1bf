/*
 * Looks up attributes of a structure element by owner name, first in the element's own /A and
 * then, through the class names in its /C, in the document's class map. The two collecting
 * functions gather matching dictionaries into process-wide arrays, and fpTagFindAttribute searches
 * those in order. Since the arrays are shared, a result must be used before the same function runs
 * again, and two threads must not collect at once.
 */
#include "doc/model/struct_attrs.h"

#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_compare.h"
#include "core/objects/dict_find.h"
#include "doc/model/struct_tree.h"
#include "doc/model/tag_info.h"

namespace {

FPDict* gAttrDicts[kMaxAttrDicts];
FPDict* gClassAttrDicts[kMaxAttrDicts];

FPDict* elementDict(const FPObj* element) {
  return element && element->type == kObjDict ? element->v.dict : nullptr;
}

// An /O that is missing or not a name matches no owner, so such a dictionary is skipped.
bool ownedBy(FPDict* attrs, const char* owner) {
  FPObj* o = fpDictFind(attrs, "O", kObjName);
  return o && std::strcmp(o->v.name->text, owner) == 0;
}

// Calls `visit` for each dictionary of a value that is one dictionary or an
// array of them (other elements passed over) until it returns true.
template <typename Visit>
void forEachDict(FPObj* value, Visit visit) {
  if (!value) return;
  if (value->type == kObjDict) {
    visit(value->v.dict);
    return;
  }
  if (value->type != kObjArray) return;
  for (int32_t i = 0; i < fpArrayCount(value->v.array); ++i) {
    FPObj* item = fpArrayGetObj(value->v.array, i);
    if (item && item->type == kObjDict && visit(item->v.dict)) return;
  }
}

// Each class name of the element's /C.
template <typename Visit>
void forEachClass(FPDict* element, Visit visit) {
  FPObj* classes = fpDictFind(element, "C");
  if (!classes) return;
  if (classes->type == kObjName) {
    visit(classes->v.name->text);
    return;
  }
  if (classes->type != kObjArray) return;
  for (int32_t i = 0; i < fpArrayCount(classes->v.array); ++i) {
    FPObj* name = fpArrayGetObj(classes->v.array, i);
    if (name && name->type == kObjName) visit(name->v.name->text);
  }
}

// Returns the first match in array order. With `wanted` set, a dictionary holding another value
// does not end the search: for values 1 and 2 and wanted 2, the second is returned.
FPObj* findIn(FPDict** dicts, int32_t count, const char* key, const FPObj* wanted) {
  for (int32_t i = 0; i < count; ++i) {
    FPObj* value = fpDictFind(dicts[i], key);
    if (value && (!wanted || fpObjEqual(value, wanted))) return value;
  }
  return nullptr;
}

}  // namespace

FPDict** fpTagGetAttrDicts(const FPObj* element, const char* owner, int32_t* count) {
  int32_t found = 0;
  forEachDict(fpDictFind(elementDict(element), "A"), [&](FPDict* attrs) {
    if (ownedBy(attrs, owner)) gAttrDicts[found++] = attrs;
    // Stopping at 50 keeps the write above inside gAttrDicts; further matches are ignored.
    return found == kMaxAttrDicts;
  });
  if (count) *count = found;
  return gAttrDicts;
}

FPDict* fpTagClassGetAttr(FPDoc* doc, const char* className, const char* owner) {
  FPDict* classMap = doc && doc->tagInfo ? doc->tagInfo->classMap : nullptr;
  FPDict* result = nullptr;
  forEachDict(fpDictFind(classMap, className), [&](FPDict* attrs) {
    if (ownedBy(attrs, owner)) result = attrs;
    // Ends the walk at the first match, so later dictionaries of the same owner in the class's
    // array are not seen.
    return result != nullptr;
  });
  return result;
}

FPDict** fpTagGetClassAttrDicts(const FPObj* element, const char* owner, int32_t* count) {
  FPDict* dict = elementDict(element);
  int32_t found = 0;
  forEachClass(dict, [&](const char* className) {
    // The bound is tested here because forEachClass cannot be stopped: once 50 are found, the
    // remaining names are visited without a lookup. `dict` is not null here, as a class name can
    // only come from its /C.
    FPDict* attrs = found < kMaxAttrDicts ? fpTagClassGetAttr(dict->owner, className, owner) : nullptr;
    if (attrs) gClassAttrDicts[found++] = attrs;
  });
  if (count) *count = found;
  return gClassAttrDicts;
}

FPObj* fpTagFindAttribute(const FPObj* element, const char* owner, const char* key, const FPObj* wanted) {
  int32_t count = 0;
  FPDict** own = fpTagGetAttrDicts(element, owner, &count);
  // An own attribute overrides one from a class; the class map is consulted only when no own
  // dictionary gives a match.
  if (FPObj* value = findIn(own, count, key, wanted)) return value;
  FPDict** classes = fpTagGetClassAttrDicts(element, owner, &count);
  return findIn(classes, count, key, wanted);
}

FPObj* fpTagGetAttribute(const FPObj* element, const char* owner, const char* key) {
  return fpTagFindAttribute(element, owner, key, nullptr);
}
