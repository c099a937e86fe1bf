/*
 * Follows a bookmark, link, action or name until it reaches an array whose first element is a page
 * dictionary without /A, then fills the record from that array. The public functions start with a
 * hop count of 0; resolveValue sends arrays to resolveArray and the rest to resolveName, and these
 * two lead on to each other and to resolveAction with a higher count. Page numbers come from the
 * process-wide page map, so the caller builds it for the same document first. Name tree lookups
 * ask the document's name cache before they search the tree.
 */
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "doc/model/search_tree.h"
#include "core/objects/dict_find.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/name_cache.h"
#include "doc/navigate/page_map.h"

namespace {

// Each step through an action or a name counts a hop, so a destination
// that leads back to itself ends.
int resolveArray(FPDoc* doc, const FPObj* array, FPDestInfo* out, int hops);
int resolveName(FPDoc* doc, const FPObj* key, FPDestInfo* out, int hops);
int resolveAction(FPDoc* doc, const FPObj* action, FPDestInfo* out, int hops);

int tooManyHops() { return trvSetError(kErrLimitCheck, "Destination leads back to itself"); }

// An array destination, else a named one.
int resolveValue(FPDoc* doc, const FPObj* value, FPDestInfo* out, int hops) {
  // A null value also goes to resolveName, which answers it with an error.
  if (value && value->type == kObjArray) return resolveArray(doc, value, out, hops);
  return resolveName(doc, value, out, hops);
}

// Element `index` when it is a number; null otherwise, without error.
const FPObj* numberAt(FPArray* array, int32_t index) {
  if (index >= fpArrayCount(array)) return nullptr;
  const FPObj* element = fpArrayGetObj(array, index);
  return element && (element->type == kObjInt || element->type == kObjReal) ? element : nullptr;
}

void setFrom(FPArray* array, int32_t index, float* field) {
  if (const FPObj* number = numberAt(array, index)) *field = fpObjToFloat(number);
}

void readView(FPArray* array, FPDestInfo* out) {
  // The presets come first, so that missing or null elements keep them: [page /XYZ null 700 null]
  // gives left -1, top 700 and zoom 0, with right and bottom still -1.
  out->view = FPRect{-1, -1, -1, -1};
  out->zoom = 0;
  const FPObj* kind = fpArrayCount(array) > 1 ? fpArrayGetObj(array, 1) : nullptr;
  const char* name = kind && kind->type == kObjName ? kind->v.name->text : "";
  if (std::strcmp(name, "XYZ") == 0) {
    out->fitKind = kDestFitXYZ;
    setFrom(array, 2, &out->view.left);
    setFrom(array, 3, &out->view.top);
    setFrom(array, 4, &out->zoom);
  } else if (std::strcmp(name, "FitR") == 0) {
    out->fitKind = kDestFitRect;
    // The array's order is left, bottom, right, top: 10 20 300 400 after /FitR gives bottom 20 and
    // top 400.
    setFrom(array, 2, &out->view.left);
    setFrom(array, 3, &out->view.bottom);
    setFrom(array, 4, &out->view.right);
    setFrom(array, 5, &out->view.top);
  } else {
    out->fitKind = kDestFitPage;
  }
}

int resolveArray(FPDoc* doc, const FPObj* arrayObj, FPDestInfo* out, int hops) {
  FPArray* array = fpObjGetArray(arrayObj);
  FPObj* page = array && fpArrayCount(array) > 0 ? fpArrayGetObj(array, 0) : nullptr;
  if (!page) return trvSetError(kErrNoSuchObject, "Destination invalid");
  if (page->type != kObjDict) return trvSetError(kErrUnexpectedFormat, "Unexpected destination format");
  // Tested before the view is read: the action's own destination supplies page and view, and this
  // array's view is ignored. The hop is counted because the action may lead back to this same
  // array.
  if (const FPObj* action = fpDictFind(page->v.dict, "A")) return resolveAction(doc, action, out, hops + 1);
  readView(array, out);
  out->pageDict = page;
  // A page outside the map still resolves with 0; only its number is then kPageNotFound.
  out->pageNumber = fpPageMapFind(page);
  return 0;
}

// The /D of a dictionary value, the value itself otherwise.
const FPObj* destOfEntry(const FPObj* value) {
  if (!value || value->type != kObjDict) return value;
  // Without /D this is null, which resolveName later reports as an unexpected format.
  return fpDictFind(value->v.dict, "D");
}

// The whole string is the key, however long: the tree's keys compare
// whole, so a key cut short would find no longer name (or another one that
// begins alike), and bytes after a zero byte count as well.
int resolveString(FPDoc* doc, const FPObj* key, FPDestInfo* out, int hops) {
  // Built with its length, so zero bytes stay part of the key. The error text below prints it only
  // up to the first of them.
  const std::string text(reinterpret_cast<const char*>(key->v.string->bytes), key->v.string->length);
  const FPObj* value = fpDocLookupNameTree(doc, "Dests", text.data(), static_cast<uint32_t>(text.size()));
  // A miss comes back as the null object, not as a null pointer, so the type has to be tested.
  if (!value || value->type == kObjNull) {
    return trvSetError(kErrNoSuchObject, "Name not found in dests tree - '%s'", text.c_str());
  }
  return resolveValue(doc, destOfEntry(value), out, hops + 1);
}

int resolveDestsName(FPDoc* doc, const FPObj* key, FPDestInfo* out, int hops) {
  const FPObj* dests = fpDictFind(doc ? doc->catalog : nullptr, "Dests");
  if (!dests) return trvSetError(kErrMissingKey, "/Dests Missing from dictionary");
  if (dests->type != kObjDict) return trvSetError(kErrNoSuchObject, "Dests dictionary not found in document");
  const char* name = key->v.name->text;
  const FPObj* value = fpDictFind(dests->v.dict, name);
  if (!value) return trvSetError(kErrNoSuchObject, "Name not found in dests dictionary - '%s'", name);
  if (value->type == kObjDict) {
    value = fpDictFind(value->v.dict, "D");
    if (!value) return trvSetError(kErrNoSuchObject, "'D' missing from dests dict entry");
  }
  // The entry may itself be another name, so this counts as a hop.
  return resolveValue(doc, value, out, hops + 1);
}

int resolveName(FPDoc* doc, const FPObj* key, FPDestInfo* out, int hops) {
  // Names at hops 0 to 32 are looked up and hop 33 ends the search, so two entries that name each
  // other stop here. Checking in this method and in resolveAction is enough: an array goes on only
  // through an action, and each loop back adds at least one hop.
  if (hops > kDestMaxHops) return tooManyHops();
  const uint8_t type = key ? key->type : static_cast<uint8_t>(kObjNull);
  if (type == kObjString) return resolveString(doc, key, out, hops);
  if (type == kObjName) return resolveDestsName(doc, key, out, hops);
  return trvSetError(kErrUnexpectedFormat, "Require string for dest not name");
}

int resolveAction(FPDoc* doc, const FPObj* actionObj, FPDestInfo* out, int hops) {
  if (hops > kDestMaxHops) return tooManyHops();
  FPDict* action = fpObjResolveDict(doc, actionObj);
  const FPObj* kind = fpDictFind(action, "S");
  // An action that resolves to no dictionary ends here too, since the lookup in it finds nothing.
  if (!kind || kind->type != kObjName) return trvSetError(kErrUnexpectedFormat, "'S' missing from action dict");
  if (std::strcmp(kind->v.name->text, "GoTo") != 0) {
    return trvSetError(kErrUnexpectedFormat, "Cannot deal with '%s' action", kind->v.name->text);
  }
  const FPObj* dest = fpDictFind(action, "D");
  if (!dest) return trvSetError(kErrUnexpectedFormat, "'D' missing from action dict");
  // The count is passed on unchanged: a name adds its own hop when it leads on, and so does an
  // array whose page holds an action.
  return resolveValue(doc, dest, out, hops);
}

}  // namespace

int fpLinkGetDest(FPDoc* doc, const FPObj* item, FPDestInfo* out) {
  FPDict* dict = fpObjResolveDict(doc, item);
  int rc;
  // /Dest wins over /A. When it is present but fails to resolve, /A is not tried.
  if (const FPObj* dest = fpDictFind(dict, "Dest")) {
    rc = resolveValue(doc, dest, out, 0);
  } else if (const FPObj* action = fpDictFind(dict, "A")) {
    rc = resolveAction(doc, action, out, 0);
  } else {
    return trvSetError(kErrUnexpectedFormat, "Destination missing from bookmark or hyperlink");
  }
  out->source = kDestFromLink;
  return rc;
}

int fpAnnotGetDest(FPDoc* doc, const FPObj* annotation, FPDestInfo* out) {
  *out = FPDestInfo{};
  // Zero would mean the first page, so a failure before an array is reached must not leave the
  // cleared value here.
  out->pageNumber = kPageNotFound;
  out->view.top = -1;
  out->view.left = -1;
  if (!fpDictFind(fpObjResolveDict(doc, annotation), "Subtype")) {
    return trvSetError(kErrUnexpectedFormat, "Subtype missing from annot dict");
  }
  return fpLinkGetDest(doc, annotation, out);
}

int fpActionGetDest(FPDestInfo* out, const FPObj* action, FPDoc* doc) { return resolveAction(doc, action, out, 0); }

int fpDestFromArray(FPDoc* doc, const FPObj* array, FPDestInfo* out) { return resolveArray(doc, array, out, 0); }

int fpDestFromName(FPDoc* doc, const FPObj* key, FPDestInfo* out) { return resolveName(doc, key, out, 0); }

FPObj* fpDocLookupNameTree(FPDoc* doc, const char* treeName, const char* key, uint32_t length) {
  if (FPObj* kept = nameCacheFind(doc, treeName, key, length)) {
    // Clears an error left by an earlier call, so that a hit does not look like a failure to a
    // caller that reads the status.
    trvClearError();
    return kept;
  }
  FPDict* names = doc ? fpDictFindDict(doc->catalog, "Names") : nullptr;
  FPObj* tree = fpDictFind(names, treeName);
  FPObj* value = tree ? fpNameTreeLookup(tree, key, length) : nullptr;
  if (!value) return fpObjNull();
  // Only hits are kept, so a missing name is searched for again each time. The cache holds just
  // the pointer and drops it once the document's objectChanges count moves.
  nameCacheKeep(doc, treeName, key, length, value);
  return value;
}
