/*
 * Hands out resource names first and writes the resources later. Asking for a name records the
 * value in a map kept for that resources dictionary, linked into a list on the owning document;
 * TmpResFlush then copies foreign values over, stores the entries in their categories and unlinks
 * the map. Until that flush the categories lack the new names, so the search for a free one has to
 * look in the map as well.
 */
#include "doc/page/res_names.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "core/objects/object_make.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "doc/copy/obj_copy.h"
#include "core/objects/dict_find.h"

namespace {

// Yields the link that points at the map, or the null link at the list's end when there is none,
// so that mapOf can append and TmpResFlush can unlink through it. `resources` must not be null.
TmpResMap** mapLink(FPDict* resources) {
  TmpResMap** link = &resources->owner->tmpResMaps;
  while (*link && (*link)->resources != resources) link = &(*link)->next;
  return link;
}

TmpResMap* findMap(FPDict* resources) { return resources ? *mapLink(resources) : nullptr; }

TmpResMap* mapOf(FPDict* resources) {
  TmpResMap** link = mapLink(resources);
  if (*link) return *link;
  auto* map = static_cast<TmpResMap*>(trvChainAllocr(resources->owner->mainChain, sizeof(TmpResMap)));
  if (!map) return nullptr;
  *map = {resources, nullptr, nullptr};
  *link = map;
  return map;
}

bool mapHoldsName(const TmpResMap* map, const FPName* category, const char* name) {
  for (const TmpResEntry* e = map ? map->entries : nullptr; e; e = e->next) {
    // Categories compare by pointer because both sides come from fpNameIntern; the candidate is
    // plain text and needs strcmp.
    if (e->category == category && std::strcmp(e->name->text, name) == 0) return true;
  }
  return false;
}

// The first number to try: the stored counter, or 0 when it is missing,
// no integer or negative.
int64_t firstNumber(FPDict* resources) {
  int32_t counter = fpDictIntOr(resources, "tmpResCounter", 0);
  return counter < 0 ? 0 : counter;
}

// "Font" and 12 give "Font12"; an int64_t needs at most 20 characters with its sign, so the buffer
// always suffices.
std::string candidate(const char* category, int64_t number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  return std::string(category) + std::string(digits, result.ptr);
}

int storeCounter(FPDict* resources, int64_t next) {
  // After 2147483647 the next number no longer fits the stored int32_t, so counting restarts at 0.
  const FPObj counter = fpObjMakeInt(next > INT32_MAX ? 0 : static_cast<int32_t>(next));
  return fpDictPutKey(resources, "tmpResCounter", &counter);
}

// A value of another document as a reference to its copy here: the object
// a reference names is copied once however many names it gets; a direct
// value is copied into a new object of its own.
int copyFromOtherDocument(FPDict* resources, const TmpResEntry* entry, FPObj* value) {
  FPDoc* doc = resources->owner;
  FPObjKey key = 0;
  if (value->type == kObjRef) {
    key = fpDocImportObj(value->v.key, entry->source, doc);
  } else if (const FPObj* copy = fpObjCopy(doc, entry->source, value)) {
    fpDocAddObj(doc, copy, &key);
  }
  if (!key) return trvGetError();
  *value = FPObj{};
  value->type = kObjRef;
  value->v.key = key;
  return 0;
}

// These hold no reference to an object of their document, and names are interned without naming a
// document, so they can be put elsewhere as they are.
bool isSimple(const FPObj& value) {
  return value.type == kObjName || value.type == kObjBool || value.type == kObjInt || value.type == kObjReal;
}

}  // namespace

FPName* fpResMapFind(FPDict* resources, const FPObj* value, const char* category) {
  TmpResMap* map = findMap(resources);
  if (!map || !value || !category) return nullptr;
  for (TmpResEntry* e = map->entries; e; e = e->next) {
    if (std::strcmp(e->category->text, category) == 0 && fpObjEqual(&e->value, value)) return e->name;
  }
  return nullptr;
}

FPName* fpResNewNameAvoiding(FPDict* resources, FPDoc* source, const FPObj* value, const char* category,
                             FPResNameTaken taken, void* user) {
  if (!resources || !value || !category) {
    trvSetError(kErrInvalidArgument, "No resources for a resource name");
    return nullptr;
  }
  if (FPName* known = fpResMapFind(resources, value, category)) return known;
  FPName* categoryName = fpNameIntern(category);
  TmpResMap* map = categoryName ? mapOf(resources) : nullptr;
  if (!map) return nullptr;
  FPDict* entries = fpDictFindDict(resources, category);
  int64_t number = firstNumber(resources);
  // With the counter at 5, XObject5 in the category and XObject6 in the map, the third try returns
  // XObject7 and stores 8. The number wraps inside the loop, so a counter near INT32_MAX still
  // gets all its tries.
  for (int32_t tries = 0; tries < kResNameMaxTries; ++tries, ++number) {
    if (number > INT32_MAX) number = 0;
    std::string name = candidate(category, number);
    if (fpDictFindStored(entries, name.c_str()) || mapHoldsName(map, categoryName, name.c_str()) ||
        (taken && taken(category, name.c_str(), user))) {
      continue;
    }
    FPName* interned = fpNameIntern(name.c_str());
    auto* entry = static_cast<TmpResEntry*>(trvChainAllocr(resources->owner->mainChain, sizeof(TmpResEntry)));
    if (!interned || !entry) return nullptr;
    *entry = {source, *value, categoryName, interned, map->entries};
    // The entry is linked only after the counter is stored; if that fails, the name is neither
    // returned nor remembered.
    if (storeCounter(resources, number + 1) != 0) return nullptr;
    map->entries = entry;
    return interned;
  }
  trvSetError(kErrLimitCheck, "No free %s name in resources", category);
  return nullptr;
}

FPName* fpResNewName(FPDict* resources, FPDoc* source, const FPObj* value, const char* category) {
  return fpResNewNameAvoiding(resources, source, value, category, nullptr, nullptr);
}

int TmpResFlush(FPDict* resources) {
  TmpResMap** link = resources ? mapLink(resources) : nullptr;
  if (!link || !*link) return 0;
  // A failure midway leaves the earlier entries already put and the map linked, so another flush
  // begins again with the newest entry.
  for (const TmpResEntry* e = (*link)->entries; e; e = e->next) {
    // Only this local copy is turned into a reference; the entry keeps its own value for such a
    // repeat.
    FPObj value = e->value;
    if (e->source && e->source != resources->owner && !isSimple(value)) {
      if (int rc = copyFromOtherDocument(resources, e, &value)) return rc;
    }
    if (int rc = fpResPut(resources, e->name, &value, e->category->text)) return rc;
  }
  *link = (*link)->next;
  return 0;
}

int fpResPut(FPDict* resources, FPName* name, const FPObj* value, const char* category) {
  FPObj* existing = fpDictFind(resources, category);
  if (existing && existing->type != kObjDict) {
    return trvSetError(kErrTypeCheck, "Resource category %s is not a dictionary", category);
  }
  FPDict* entries = existing ? existing->v.dict : nullptr;
  if (!entries) {
    FPName* key = fpNameIntern(category);
    entries = key ? fpDocNewDictObj(resources->owner) : nullptr;
    if (!entries) return trvGetError();
    // The new category is linked into the resources before the value goes in, so if the last put
    // fails an empty category stays behind.
    const FPObj ref = fpObjMakeRef(entries->ownKey);
    if (int rc = fpDictPut(resources, key, &ref)) return rc;
  }
  return fpDictPut(entries, name, value);
}
