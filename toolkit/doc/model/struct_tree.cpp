/*
 * Reads the tagged structure of a document: an element's kids, parent and tag, and the way from
 * marked content on a page back to its element. Marked content is resolved through the page's
 * /StructParents and the parent tree kept in the document's TagInfo, so those lookups need
 * fpDocReadStructTree to have run. The ancestor searches build on this, climbing /P and accepting
 * an element by its tag, its role mapping or its classes. Returned elements and texts are not
 * copies.
 */
#include "doc/model/struct_tree.h"

#include <cstring>
#include <unordered_set>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/model/search_tree.h"
#include "doc/model/tag_info.h"

namespace {

FPDict* elementDict(const FPObj* element) {
  return element && element->type == kObjDict ? element->v.dict : nullptr;
}

const char* nameText(const FPObj* object) {
  return object && object->type == kObjName ? object->v.name->text : nullptr;
}

// A null text equals nothing, not even another null, so a missing name never counts as a match.
bool sameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

TagInfo* tagInfoOf(FPDoc* doc) { return doc ? doc->tagInfo : nullptr; }

FPDoc* ownerOf(const FPObj* element) {
  FPDict* dict = elementDict(element);
  return dict ? dict->owner : nullptr;
}

}  // namespace

int32_t fpTagGetKidCount(const FPObj* element) {
  FPObj* kids = fpDictFind(elementDict(element), "K");
  if (!kids) return 0;
  return kids->type == kObjArray ? fpArrayCount(kids->v.array) : 1;
}

FPObj* fpTagGetKid(const FPObj* element, int32_t index) {
  FPDict* dict = elementDict(element);
  FPObj* kids = fpDictFind(dict, "K");
  if (!kids) {
    trvSetError(kErrTypeCheck, "TagElem has no children");
    return nullptr;
  }
  // `index` matters only for an array; a single kid is returned whatever index is asked for.
  return kids->type == kObjArray ? fpArrayGetObj(kids->v.array, index) : kids;
}

FPObj* fpTagGetParent(const FPObj* element) {
  return fpDictFind(elementDict(element), "P", kObjDict);
}

const char* fpTagGetName(const FPObj* element) {
  if (element && element->type == kObjName) return element->v.name->text;
  FPDict* dict = elementDict(element);
  if (!dict) {
    trvSetError(kErrTypeCheck, "Invalid tag");
    return nullptr;
  }
  // /TagName wins before /Type is looked at, so a dictionary of another type still has a tag if it
  // carries one.
  if (const char* tagName = nameText(fpDictFind(dict, "TagName"))) return tagName;
  FPObj* type = fpDictFind(dict, "Type");
  if (type && !sameText(nameText(type), "StructElem")) return nullptr;
  if (const char* structType = nameText(fpDictFind(dict, "S"))) return structType;
  trvSetError(kErrMissingKey, "Type missing from Structural Element");
  return nullptr;
}

int32_t fpTagLeafGetMCID(const FPObj* leaf) {
  if (leaf && leaf->type == kObjInt) return leaf->v.integer;
  FPDict* dict = elementDict(leaf);
  if (!dict) {
    trvSetError(kErrTypeCheck, "Dict expected for fpTagLeafGetMCID");
    return -1;
  }
  FPObj* mcid = fpDictFind(dict, "MCID", kObjInt);
  // -1 stands for a missing /MCID without setting an error, unlike the -1 for a wrong object type
  // above.
  return mcid ? mcid->v.integer : -1;
}

FPObj* fpTagFindByMCID(FPPage* page, int32_t mcid) {
  TagInfo* info = page ? tagInfoOf(page->doc) : nullptr;
  if (!info || !info->root) {
    trvSetError(kErrNoSuchObject, "Document has not StructTreeRoot");
    return nullptr;
  }
  FPObj* structParents = fpDictFind(page->dict, "StructParents", kObjInt);
  if (!structParents) {
    trvSetError(kErrMissingKey, "StructParents key missing from page dict");
    return nullptr;
  }
  // The page's number selects a parent tree entry and the MCID an element in it: with
  // /StructParents 4 and MCID 2, entry 4 is looked up and its array element 2 returned.
  int32_t key = structParents->v.integer;
  FPObj* value = nullptr;
  if (fpNumTreeLookup(info->parentTree, key, &value, nullptr) != kTreeFound) {
    trvSetError(kErrNoSuchObject, "MCID %d missing in structParent %d", mcid, key);
    return nullptr;
  }
  // An entry that is not an array is returned as it stands, without regard to `mcid`.
  return value->type == kObjArray ? fpArrayGetObj(value->v.array, mcid) : value;
}

FPObj* fpTagFromMarkedContent(const FPObj* marked) {
  FPDict* dict = elementDict(marked);
  FPObj* mcid = fpDictFind(dict, "MCID");
  FPObj* pageNo = fpDictFind(dict, "PageNo");
  if (!mcid || !pageNo || mcid->type != kObjInt || pageNo->type != kObjInt) return nullptr;
  FPPage* page = fpDocGetPage(dict->owner, pageNo->v.integer);
  if (!page) return nullptr;
  FPObj* element = fpTagFindByMCID(page, mcid->v.integer);
  // The page is needed only for the lookup and is released on success and failure alike; the
  // element belongs to the document and not to the page.
  fpPageRelease(page);
  return element;
}

const char* fpTagRoleMapGet(FPDoc* doc, const char* tag) {
  TagInfo* info = tagInfoOf(doc);
  return info && tag ? nameText(fpDictFind(info->roleMap, tag)) : nullptr;
}

FPDict* fpTagClassMapGet(FPDoc* doc, const char* className) {
  TagInfo* info = tagInfoOf(doc);
  return info && className ? fpDictFindDict(info->classMap, className) : nullptr;
}

int fpTagIsRole(FPPage* page, const FPObj* element, const char* tag) {
  const char* current = fpTagGetName(element);
  if (!current || !tag) return 0;
  // Without a page, the role map comes from the document that owns the element.
  FPDoc* doc = page ? page->doc : ownerOf(element);
  std::unordered_set<const char*> seen;
  while (current) {
    if (std::strcmp(current, tag) == 0) return 1;
    // The set compares pointers, not text; a loop in the role map ends when a lookup hands back a
    // pointer already met. With A mapped to B and B to A, the walk tries A, then B, then gives 0.
    if (!seen.insert(current).second) return 0;
    current = fpTagRoleMapGet(doc, current);
  }
  return 0;
}

int fpTagHasClass(const FPObj* element, const char* tag) {
  FPDoc* doc = ownerOf(element);
  FPObj* classes = fpDictFind(elementDict(element), "C");
  if (!classes || !tag) return 0;
  // The class name itself is not compared, only what the role map makes of it, and only one step
  // deep: class "Cell" mapped to "TD" matches "TD", while a class "TD" without a role map entry
  // does not.
  if (classes->type == kObjName) return sameText(fpTagRoleMapGet(doc, classes->v.name->text), tag) ? 1 : 0;
  if (classes->type != kObjArray) return 0;
  for (int32_t i = 0; i < fpArrayCount(classes->v.array); ++i) {
    const char* className = nameText(fpArrayGetObj(classes->v.array, i));
    if (className && sameText(fpTagRoleMapGet(doc, className), tag)) return 1;
  }
  return 0;
}

FPObj* fpTagFindAncestor(FPPage* page, const FPObj* leaf, const char* tag) {
  if (!leaf || !tag) return nullptr;
  FPObj* element = nullptr;
  FPDict* leafDict = elementDict(leaf);
  // A bare integer or a dictionary with /MCID has its element found through the page; any other
  // dictionary starts at its /P, so the leaf itself is never tested.
  if (leaf->type == kObjInt || (leafDict && fpDictFind(leafDict, "MCID"))) {
    element = fpTagFindByMCID(page, fpTagLeafGetMCID(leaf));
  } else {
    element = fpTagGetParent(leaf);
  }
  std::unordered_set<const FPDict*> seen;
  while (element && element->type == kObjDict) {
    // A /P chain that loops would otherwise climb forever.
    if (!seen.insert(element->v.dict).second) return nullptr;
    const char* name = fpTagGetName(element);
    // An element without a tag ends the search, even if a matching ancestor lies above it.
    if (!name) return nullptr;
    if (std::strcmp(name, tag) == 0 || fpTagIsRole(page, element, tag) || fpTagHasClass(element, tag)) return element;
    element = fpTagGetParent(element);
  }
  return nullptr;
}

int fpTagFindTableCell(FPPage* page, const FPObj* leaf, FPObj** table, FPObj** row, FPObj** cell) {
  FPObj* found[3] = {};
  found[0] = fpTagFindAncestor(page, leaf, "TD");
  // Each search starts from the element found before it, so the row is sought above the cell and
  // the table above the row.
  if (found[0]) found[1] = fpTagFindAncestor(page, found[0], "TR");
  if (found[1]) found[2] = fpTagFindAncestor(page, found[1], "Table");
  // The outs are written on failure too: a cell in a row with no table gives 0, yet `cell` and
  // `row` are set.
  if (cell) *cell = found[0];
  if (row) *row = found[1];
  if (table) *table = found[2];
  return found[2] ? 1 : 0;
}
