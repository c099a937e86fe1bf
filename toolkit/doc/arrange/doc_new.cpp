/*
 * Makes documents from nothing and adds pages to them. fpDocNew allocates the document, and
 * `build` gives it a cross-reference, a catalog with an empty page tree, an Info dictionary and an
 * array of page references. Pages made by fpPageNewBlank or elsewhere in the document are then
 * entered by fpDocInsertPageRef, which maintains the reference array and count but no page
 * records.
 */
#include "doc/arrange/doc_new.h"

#include <climits>
#include <cstring>

#include "core/objects/object_make.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/parser/dict_stack.h"
#include "core/parser/xref.h"
#include "core/text/pdf_string.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"

namespace {

// Room for page references in a new document; it doubles when full.
constexpr int32_t kNewPageRefCapacity = 100;

// Links by reference, so `target` must be the key of a stored object, such as a dictionary's
// ownKey.
int putRef(FPDict* dict, const char* key, FPObjKey target) {
  FPObj ref = fpObjMakeRef(target);
  return fpDictPutKey(dict, key, &ref);
}

int build(FPDoc* doc) {
  if (!fpXrefCreate(doc)) return trvGetError();
  if (int rc = fpDocNewCatalog(doc)) return rc;
  FPDict* info = fpDocNewInfo(doc);
  if (!info) return trvGetError();
  // The catalog and Info must both exist by now, because their object keys go into the
  // cross-reference.
  fpXrefSetRootInfo(doc, doc->catalog->ownKey, info->ownKey);
  FPDict* working = fpDictCreate(doc);
  if (!working) return trvGetError();
  if (int rc = fpDictStackPush(doc, working)) return rc;
  doc->pageRefs = static_cast<FPObjKey*>(trvChainAllocr(doc->mainChain, kNewPageRefCapacity * sizeof(FPObjKey)));
  if (!doc->pageRefs) return trvGetError();
  doc->pageRefCapacity = kNewPageRefCapacity;
  doc->pageCount = 0;
  return 0;
}

}  // namespace

FPDoc* fpDocNew() {
  FPDoc* doc = fpDocAllocate();
  if (!doc) return nullptr;
  doc->openedSecurity.permissions = doc->saveSecurity.permissions = 0;
  if (build(doc) != 0) {
    // Closing also disposes of a half-built document, so `build` can return at any step without
    // cleaning up.
    fpDocClose(doc);
    return nullptr;
  }
  return doc;
}

int fpDocNewCatalog(FPDoc* doc) {
  FPDict* catalog = fpDocNewDictObj(doc);
  FPDict* pages = catalog ? fpDocNewDictObj(doc) : nullptr;
  // Each creation depends on the one before, so a null `kids` stands for a failure of any of the
  // three.
  FPArray* kids = pages ? fpArrayCreate(doc, 0) : nullptr;
  if (!kids) return trvGetError();
  FPObj kidsValue = fpObjMakeArray(kids);
  int rc = fpDictPutKey(catalog, "Type", fpObjName("Catalog"));
  if (rc == 0) rc = putRef(catalog, "Pages", pages->ownKey);
  if (rc == 0) rc = fpDictPutKey(pages, "Type", fpObjName("Pages"));
  if (rc == 0) rc = fpDictPutKey(pages, "Kids", &kidsValue);
  if (rc == 0) rc = fpDictPutKey(pages, "Count", fpObjInt(0));
  // The document takes the catalog only once every entry is in place; after an error doc->catalog
  // is unchanged.
  if (rc == 0) doc->catalog = catalog;
  return rc;
}

FPDict* fpDocNewInfo(FPDoc* doc) {
  FPDict* info = fpDocNewDictObj(doc);
  if (!info) return nullptr;
  FPObj producer = fpObjMakeString(fpStringCreate(doc->mainChain, kNewDocumentProducer, std::strlen(kNewDocumentProducer)));
  // The string is checked first, so a failed allocation never reaches the dictionary.
  if (!producer.v.string || fpDictPutKey(info, "Producer", &producer) != 0 || fpDictSetCreationDate(info) != 0) return nullptr;
  return info;
}

FPPage* fpPageNewBlank(FPDoc* doc) {
  // Resources are made before the page dictionary, which needs their key for its reference.
  FPDict* resources = fpDocNewDictObj(doc);
  FPDict* dict = resources ? fpDocNewDictObj(doc) : nullptr;
  if (!dict || fpDictPutKey(dict, "Type", fpObjName("Page")) != 0 || putRef(dict, "Resources", resources->ownKey) != 0) {
    return nullptr;
  }
  return fpPageFromDict(doc, dict, 0);
}

int fpDocInsertPageRef(FPDoc* doc, FPPage* page, int32_t index) {
  // A document with page records is refused because only the reference array is shifted here, and
  // the records would no longer match it.
  if (!doc || !page || !page->dict || !page->dict->ownKey || doc->pages) {
    return trvSetError(kErrInvalidArgument, "fpDocInsertPageRef: no new document or page object");
  }
  if (index < 0 || index > doc->pageCount) return trvSetError(kErrOutOfRange, "Bad pagenumber");
  // Grows while one slot is still free: with a capacity of 100, the insertion that finds 99 pages
  // doubles it to 200.
  if (doc->pageCount + 1 >= doc->pageRefCapacity) {
    // Doubling a larger capacity would overflow int32_t.
    if (doc->pageRefCapacity > INT32_MAX / 2) return trvSetError(kErrLimitCheck, "Too many pages");
    const int32_t capacity = doc->pageRefCapacity > 0 ? doc->pageRefCapacity * 2 : kNewPageRefCapacity;
    auto* refs = static_cast<FPObjKey*>(trvChainAllocr(doc->mainChain, capacity * sizeof(FPObjKey)));
    if (!refs) return trvGetError();
    std::memcpy(refs, doc->pageRefs, static_cast<std::size_t>(doc->pageCount) * sizeof(FPObjKey));
    doc->pageRefs = refs;
    doc->pageRefCapacity = capacity;
  }
  // The ranges overlap, hence memmove. With 5 pages and index 2, the keys in slots 2 to 4 move to
  // 3 to 5. An insertion at the end moves nothing.
  std::memmove(doc->pageRefs + index + 1, doc->pageRefs + index,
               static_cast<std::size_t>(doc->pageCount - index) * sizeof(FPObjKey));
  doc->pageRefs[index] = page->dict->ownKey;
  doc->pageCount++;
  doc->pageTreeChanged = 1;
  page->index = index;
  return 0;
}

// A null document passes index 0 and is rejected by fpDocInsertPageRef.
int fpDocAppendPageRef(FPDoc* doc, FPPage* page) { return fpDocInsertPageRef(doc, page, doc ? doc->pageCount : 0); }
