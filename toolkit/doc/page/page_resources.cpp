/*
 * Looks names and values up in the resources in force for a page's content, and walks the fonts
 * reachable from one resources dictionary. Lookups start at the top of the page's stack of form
 * dictionaries and fall back to the page's own resources; fpPageLookupResource then goes on to the
 * ancestors. Dictionary scans run through callbacks that share a NameSearch or FontWalk passed as
 * the user pointer, where a nonzero return ends the scan. The typed getters add a type check to
 * the name lookup.
 */
#include "doc/page/page_resources.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_table.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_inherit_internal.h"

namespace {

FPDict* resourcesOf(FPDict* dict) { return fpDictFindDict(dict, "Resources"); }

// The object key of a dictionary, or of a stream's dictionary; 0 otherwise.
FPObjKey ownKeyOf(const FPObj* value) {
  if (value->type == kObjDict) return value->v.dict->ownKey;
  if (value->type == kObjFile && value->v.stream && value->v.stream->dict) return value->v.stream->dict->ownKey;
  return 0;
}

struct NameSearch {
  const FPObj* value;
  FPObjKey key;
  FPName* found;
};

// Besides equal entries, a reference matches by object key: a value whose dictionary has key 12 is
// found under an entry that refers to 12. A key of 0 means the value has no object of its own, so
// it is kept from matching any reference.
int matchEntry(const char* key, FPObj* entry, void* user) {
  auto* search = static_cast<NameSearch*>(user);
  bool same = fpObjEqual(entry, search->value) ||
              (entry->type == kObjRef && search->key != 0 && entry->v.key == search->key);
  if (!same) return 0;
  search->found = fpNameFind(key);
  return 1;
}

FPName* nameInResources(FPDict* resources, const char* category, const FPObj* value) {
  FPDict* entries = fpDictFindDict(resources, category);
  if (!entries || !value) return nullptr;
  NameSearch search{value, ownKeyOf(value), nullptr};
  fpDictForEach(entries, matchEntry, &search);
  return search.found;
}

FPObj* lookupIn(FPDict* resources, const char* category, const char* name, FPDict** found) {
  // Set before the lookup, so that after a miss it still tells which dictionary was tried last.
  if (found) *found = resources;
  return fpResLookup(resources, category, name);
}

// State of one font walk. `pending` is a stack of resources dictionaries still to scan, and `seen`
// keeps forms that lead back to each other from looping it.
struct FontWalk {
  FPDictVisit visit;
  void* user;
  std::vector<FPDict*> pending;
  std::unordered_set<const FPDict*> seen;
  FPDoc* doc = nullptr;  // the owner of the first resources
  bool stopped = false;
};

int visitFont(const char* key, FPObj* entry, void* user) {
  auto* walk = static_cast<FontWalk*>(user);
  FPObj* font = entry;
  if (entry->type == kObjRef) {
    // Hold the owner's document through the walk's first resources.
    font = fpDocGetObj(walk->doc, entry->v.key);
    if (!font) return 0;
  }
  if (walk->visit(key, font, walk->user) == 0) return 0;
  // The return value ends only the scan of this /Font dictionary; the flag makes the outer loop
  // stop too.
  walk->stopped = true;
  return 1;
}

// Only queues the form's resources and returns 0, so the scan goes on through the other XObjects
// and deeply nested forms cost no call depth.
int queueForm(const char*, FPObj* entry, void* user) {
  auto* walk = static_cast<FontWalk*>(user);
  FPObj* object = entry;
  if (entry->type == kObjRef) object = fpDocGetObj(walk->doc, entry->v.key);
  if (!object || object->type != kObjFile || !object->v.stream) return 0;
  FPDict* dict = object->v.stream->dict;
  FPObj* subtype = fpDictFind(dict, "Subtype", kObjName);
  if (!subtype || std::strcmp(subtype->v.name->text, "Form") != 0) return 0;
  if (FPDict* formResources = resourcesOf(dict)) walk->pending.push_back(formResources);
  return 0;
}

}  // namespace

FPObj* fpPageGetInheritedAttr(FPPage* page, const char* key) {
  if (!page || !page->dict || page->dict->owner != page->doc) return nullptr;
  return fpPageDictGetInheritedAttr(page->dict, key);
}

FPObj* fpPageDictGetInheritedAttr(FPDict* pageDict, const char* key) {
  return fpDictFind(pageInheritingNode(pageDict, key), key);
}

FPObj* fpPageDictGetInheritedEntry(FPDict* pageDict, const char* key) {
  return fpDictFindStored(pageInheritingNode(pageDict, key), key);
}

FPObj* fpResLookup(FPDict* resources, const char* category, const char* name) {
  FPObj* value = fpDictFind(fpDictFindDict(resources, category), name);
  if (!value) trvSetError(kErrDoesNotExist, "No such %s '%s' in resource", category, name);
  return value;
}

FPName* fpResNameOf(FPDict* dict, const char* category, const FPObj* value) {
  return nameInResources(resourcesOf(dict), category, value);
}

FPObj* fpPageLookupResource(FPPage* page, const char* category, const char* name, FPDict** found) {
  if (!page) return nullptr;
  for (int32_t i = page->formResourcesTop; i >= 0; --i) {
    FPDict* resources = resourcesOf(page->formResources[i]);
    if (!resources) continue;
    // A miss in one form sets the error before the next level is tried, so the returned value, not
    // the error status, tells whether the name was found.
    if (FPObj* value = lookupIn(resources, category, name, found)) return value;
  }
  if (FPObj* value = lookupIn(page->resources, category, name, found)) return value;
  // Ancestors looked into quietly: the page's own miss is the error.
  for (FPDict* resources : pageAncestorResources(page->dict)) {
    if (found) *found = resources;
    if (FPObj* value = fpDictFind(fpDictFindDict(resources, category), name)) return value;
  }
  return nullptr;
}

FPObj* fpPageGetFont(FPPage* page, const char* name) {
  FPObj* font = fpPageLookupResource(page, "Font", name, nullptr);
  // A null passes through with the error the lookup left; only a value of the wrong type gets the
  // type error.
  if (font && font->type != kObjDict) {
    trvSetError(kErrTypeCheck, "Font must be a dictionary");
    return nullptr;
  }
  return font;
}

FPObj* fpPageGetXObject(FPPage* page, const char* name) {
  FPObj* xobject = fpPageLookupResource(page, "XObject", name, nullptr);
  if (xobject && xobject->type != kObjFile) {
    trvSetError(kErrTypeCheck, "XObject must be a stream");
    return nullptr;
  }
  return xobject;
}

FPDict* fpPageFindResourceDict(FPPage* page, const char* category, const char* name) {
  if (!page) return nullptr;
  // Index -1 stands for the page's own resources: with formResourcesTop 1 the order is 1, 0, -1,
  // and with no form stacked only -1 is tried.
  for (int32_t i = page->formResourcesTop; i >= -1; --i) {
    FPDict* resources = i >= 0 ? resourcesOf(page->formResources[i]) : page->resources;
    FPDict* entries = fpDictFindDict(resources, category);
    // The entry is looked for as stored, so its reference is not resolved here.
    if (entries && fpDictFindStored(entries, name)) return entries;
  }
  return nullptr;
}

FPName* fpPageFindResource(FPPage* page, const char* category, const FPObj* value) {
  if (!page) return nullptr;
  for (int32_t i = page->formResourcesTop; i >= 0; --i) {
    if (FPName* name = fpResNameOf(page->formResources[i], category, value)) return name;
  }
  return nameInResources(page->resources, category, value);
}

int fpResourcesForEachFont(FPDict* resources, FPDictVisit visit, void* user) {
  FontWalk walk{visit, user, {}, {}, resources ? resources->owner : nullptr};
  if (resources) walk.pending.push_back(resources);
  while (!walk.pending.empty()) {
    FPDict* current = walk.pending.back();
    walk.pending.pop_back();
    // Only dictionaries are met once: a font listed in two of them is visited twice.
    if (!walk.seen.insert(current).second) continue;
    fpDictForEach(fpDictFindDict(current, "Font"), visitFont, &walk);
    // The visitor's own return value is dropped; the caller gets the code of the error status.
    if (walk.stopped) return trvGetError();
    fpDictForEach(fpDictFindDict(current, "XObject"), queueForm, &walk);
  }
  return 0;
}
