/*
 * Finds names under which colour spaces, shadings and patterns can be written in a page's content.
 * The resolve functions keep a name that already works on the page and otherwise pass the value
 * through importNamed to fpPageImportResource, which names it in the page's temporary map. The
 * values reach the page resources only with fpPageFlushTempResources, so that call has to follow
 * the imports.
 */
#include "doc/page/page_imports.h"

#include <cstring>
#include <initializer_list>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_resources.h"
#include "doc/page/res_names.h"

namespace {

// Callback for fpResNewNameAvoiding, with the page as user: a name that already finds a resource
// in force is refused, as content using it could mean either one.
bool takenInForce(const char* category, const char* name, void* user) {
  return fpPageFindResourceDict(static_cast<FPPage*>(user), category, name) != nullptr;
}

// The key a resolved value is stored under: an array's, a dictionary's or
// a stream dictionary's own key; 0 for a direct value.
FPObjKey ownKeyOf(const FPObj* value) {
  switch (value->type) {
    case kObjArray: return value->v.array->ownKey;
    case kObjDict: return value->v.dict->ownKey;
    // A stream without a dictionary has no key to offer and counts as a direct value.
    case kObjFile: return value->v.stream && value->v.stream->dict ? value->v.stream->dict->ownKey : 0;
    default: return 0;
  }
}

// These names are valid in content without a resource entry, so they need no import.
bool isDeviceOrPattern(const char* name) {
  for (const char* own : {"DeviceGray", "DeviceRGB", "DeviceCMYK", "Pattern"}) {
    if (std::strcmp(name, own) == 0) return true;
  }
  return false;
}

// The value stands in the file as an object of its own: it is imported as a
// reference to it, so streams and shared spaces stay one object.
FPName* importNamed(FPPage* page, FPDict* found, const char* category, FPName* name) {
  // A name from the page's own resources, or one with no dictionary recorded, is used as it
  // stands.
  if (!found || found == page->resources) return name;
  FPObj* raw = fpDictFindStored(fpDictFindDict(found, category), name->text);
  FPObj* value = raw && raw->type == kObjRef ? raw : fpDictFind(fpDictFindDict(found, category), name->text);
  if (!value) {
    trvSetError(kErrNoSuchObject, "Missing colourSpace resource '%s'", name->text);
    return nullptr;
  }
  FPObj imported = *value;
  // A stored reference passes through unchanged. A resolved array with ownKey 12 is imported as a
  // reference to object 12, and one with ownKey 0 as the value itself.
  if (FPObjKey key = value->type == kObjRef ? 0 : ownKeyOf(value)) imported = fpObjMakeRef(key);
  return fpPageImportResource(page, found->owner, &imported, category);
}

// The resources dictionary page `index` uses, or null when none can be had.
FPDict* resourcesOfPage(FPDoc* doc, int32_t index) {
  // A loaded page answers from its record; for others the dictionary is searched without creating
  // a record.
  if (doc->pages && doc->pages[index]) return doc->pages[index]->resources;
  FPObj* object = doc->pageRefs ? fpDocGetObj(doc, doc->pageRefs[index]) : nullptr;
  if (!object || object->type != kObjDict) return nullptr;
  FPObj* resources = fpPageDictGetInheritedAttr(object->v.dict, "Resources");
  return resources && resources->type == kObjDict ? resources->v.dict : nullptr;
}

bool isShading(const FPColour* colour) { return fpColourInfo(*colour).resKind == kSpaceShade || colour->space == kSpaceShade; }

}  // namespace

FPName* fpPageImportResource(FPPage* page, FPDoc* source, const FPObj* value, const char* category) {
  if (!page) return nullptr;
  return fpResNewNameAvoiding(page->resources, source, value, category, takenInForce, page);
}

FPName* fpPageImportResourceRef(FPPage* page, FPDoc* source, FPObjKey key, const char* category) {
  FPObj ref = fpObjMakeRef(key);
  return fpPageImportResource(page, source, &ref, category);
}

// Only looks the value up and never makes a new name.
FPName* fpPageFindImportedResource(FPPage* page, const FPObj* value, const char* category) {
  if (!page || !value || !category) return nullptr;
  return fpResMapFind(page->resources, value, category);
}

FPName* fpPageFindImportedResourceRef(FPPage* page, FPObjKey key, const char* category) {
  FPObj ref = fpObjMakeRef(key);
  return fpPageFindImportedResource(page, &ref, category);
}

int fpPageFlushTempResources(FPPage* page) { return page ? TmpResFlush(page->resources) : 0; }

FPName* fpPageResolveColourSpace(FPPage* page, const FPColour* colour) {
  if (!page || !colour) return nullptr;
  // Decides both the name and the category: a shading is known by its pattern name and imported
  // under Shading. A plain DeviceRGB comes back unchanged, while a space found in a form's
  // resources goes through the import.
  bool shading = isShading(colour);
  FPName* name = shading ? fpColourInfo(*colour).patternName : fpColourInfo(*colour).spaceName;
  if (!name) return nullptr;
  if (!shading && isDeviceOrPattern(name->text)) return name;
  return importNamed(page, fpColourInfo(*colour).resDict, shading ? "Shading" : "ColorSpace", name);
}

FPName* fpPageResolvePattern(FPPage* page, const FPColour* colour) {
  if (!page || !colour || !fpColourInfo(*colour).patternName) return nullptr;
  return importNamed(page, fpColourInfo(*colour).resDict, "Pattern", fpColourInfo(*colour).patternName);
}

int fpPageOwnsResources(FPPage* page) {
  if (!page || !page->doc) return 0;
  for (int32_t i = 0; i < page->doc->pageCount; ++i) {
    // Compares dictionary identity, not content: two pages inheriting one dictionary share it,
    // while equal but separate dictionaries do not count as shared.
    if (i != page->index && resourcesOfPage(page->doc, i) == page->resources) return 0;
  }
  return 1;
}
