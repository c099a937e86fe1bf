/*
 * Finds, lists and tidies named styles, walks the anonymous dictionaries and stores the caret. The
 * style functions hand callbacks to fpDictForEach and carry their state through the untyped user
 * pointer. Tidying nests two walks: the outer one visits the styles, the inner one compares a
 * style's entries with its parent's. Redundant keys are gathered first and removed after the inner
 * walk, so a style does not change while its entries are being visited.
 */
#include "doc/model/document_styles.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_compare.h"
#include "core/objects/dict_find.h"

namespace {

constexpr int kMaxTidiedEntries = 100;
constexpr float kSameNumber = 0.01f;

bool isNumber(const FPObj* object) { return object->type == kObjInt || object->type == kObjReal; }

float number(const FPObj* object) {
  return object->type == kObjInt ? static_cast<float>(object->v.integer) : object->v.real;
}

bool sameValue(const FPObj* a, const FPObj* b) {
  if (isNumber(a) && isNumber(b)) return std::fabs(number(a) - number(b)) <= kSameNumber;
  if (a->type == kObjString && b->type == kObjString) {
    const FPSTRING* x = a->v.string;
    const FPSTRING* y = b->v.string;
    return x->length == y->length && std::memcmp(x->bytes, y->bytes, x->length) == 0;
  }
  return fpObjEqual(a, b) != 0;
}

struct StyleList {
  std::vector<FPDict*> styles;
};

int collectTopStyle(const char*, FPObj* value, void* user) {
  if (value->type == kObjDict && !fpDictFindStored(value->v.dict, "Parent")) {
    static_cast<StyleList*>(user)->styles.push_back(value->v.dict);
  }
  return 0;
}

struct Redundant {
  FPDict* parent;
  std::vector<FPName*> keys;
};

int findRedundant(const char* key, FPObj* value, void* user) {
  auto* redundant = static_cast<Redundant*>(user);
  // Parent is passed over because removing it would cut the style off from the values it inherits.
  // Once 100 keys are gathered the remaining entries are ignored; a further call would take them
  // up.
  if (std::strcmp(key, "Parent") == 0 || redundant->keys.size() >= kMaxTidiedEntries) return 0;
  FPObj* stored = fpDictFindStored(redundant->parent, key);
  if (stored && sameValue(value, stored)) redundant->keys.push_back(fpNameFind(key));
  return 0;
}

int tidyEntry(const char* name, FPObj* value, void*) { return styleDropRedundantKeys(name, value); }

}  // namespace

FPDict* fpDocGetStyle(FPDoc* doc, const char* name) {
  return doc && name ? fpDictFindDict(doc->styles, name) : nullptr;
}

FPDict** getStyles(FPDict* styles, int32_t* count) {
  if (count) *count = 0;
  StyleList list;
  if (styles) fpDictForEach(styles, collectTopStyle, &list);
  if (list.styles.empty()) return nullptr;
  // The vector ends with this call, so its pointers are copied into an allocation the caller can
  // keep. The dictionaries themselves are not copied.
  auto* array = static_cast<FPDict**>(trvMalloc(sizeof(FPDict*) * list.styles.size(), "getStyles"));
  if (!array) return nullptr;
  std::memcpy(array, list.styles.data(), sizeof(FPDict*) * list.styles.size());
  if (count) *count = static_cast<int32_t>(list.styles.size());
  return array;
}

FPDict** fpDocGetStyles(FPDoc* doc, int32_t* count) {
  if (count) *count = 0;
  return doc ? getStyles(doc->styles, count) : nullptr;
}

void fpDocTidyStyles(FPDoc* doc) {
  if (doc && doc->styles) fpDictForEach(doc->styles, tidyEntry, nullptr);
}

int styleDropRedundantKeys(const char*, FPObj* style) {
  if (!style || style->type != kObjDict) return 0;
  FPDict* parent = fpDictFindDict(style->v.dict, "Parent");
  if (!parent) return 0;
  Redundant redundant{parent, {}};
  fpDictForEach(style->v.dict, findRedundant, &redundant);
  for (FPName* key : redundant.keys) fpDictRemoveKey(style->v.dict, key);
  return 0;
}

int32_t fpDocAnonDictCount(FPDoc* doc) {
  if (!doc || !doc->anonDicts) return 0;
  // The buffer's length is in bytes: with 8-byte pointers, 24 bytes mean 3 dictionaries.
  return static_cast<int32_t>(doc->anonDicts->length / sizeof(FPDict*));
}

void fpDocSetAnonDictStart(FPDoc* doc, int32_t index) {
  if (doc) doc->anonDictStart = index;
}

int fpDocForEachAnonDict(FPDoc* doc, FPDictVisit visit, void* user) {
  int32_t count = fpDocAnonDictCount(doc);
  if (count == 0) return 0;
  // With 5 dictionaries a start of 3 visits 3 and 4, while a start of -1 or 5 visits all five.
  int32_t start = doc->anonDictStart >= 0 && doc->anonDictStart < count ? doc->anonDictStart : 0;
  auto* dicts = reinterpret_cast<FPDict**>(doc->anonDicts->data);
  for (int32_t i = start; i < count; ++i) {
    // The visitor gets a temporary object around the dictionary, so it must not keep the object's
    // address after returning.
    FPObj object = fpObjMakeDict(dicts[i]);
    if (visit("AnonDict", &object, user) != 0) return trvGetError();
  }
  return 0;
}

void fpDocSetCaretInfo(FPDoc* doc, int32_t reference, int32_t position) {
  if (!doc) return;
  doc->caretRef = reference;
  doc->caretPos = position;
}

// Without a document the result is 0 and `*position` is left as it was.
int32_t fpDocGetCaretInfo(FPDoc* doc, int32_t* position) {
  if (!doc) return 0;
  if (position) *position = doc->caretPos;
  return doc->caretRef;
}

void fpDocSyncLayoutFlag(FPDoc* doc, int preference) {
  if (!doc || preference != doc->layoutFlag) return;
  doc->layoutFlag = !doc->layoutFlag;
  // The galleys' lines are the editing engine's; none exist to mark yet.
}
