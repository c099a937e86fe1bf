/*
 * Counts, fetches, adds, finds and deletes the entries of a page's /Annots array, and clears out
 * entries whose objects cannot be read. The page functions work on the array itself, so an index
 * is valid only until the next deletion. Deleting a referenced annotation removes both its array
 * entry and its object.
 */
#include "doc/annots/page_annots.h"

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

namespace {

// The page's /Annots, when its dictionary is one of the page's document.
FPArray* annotsOf(FPPage* page) {
  if (!page || !page->dict || page->dict->owner != page->doc) return nullptr;
  return fpDictFindArray(page->dict, "Annots");
}

}  // namespace

int32_t fpPageGetAnnotCount(FPPage* page) { return fpArrayCount(annotsOf(page)); }

FPObj* fpPageGetAnnot(FPPage* page, int32_t index) {
  FPArray* annots = annotsOf(page);
  if (!annots) return nullptr;
  if (index < 0 || index >= fpArrayCount(annots)) {
    trvSetError(kErrOutOfRange, "Array index out of bounds");
    return nullptr;
  }
  return fpArrayGetObj(annots, index);
}

int fpPageAddAnnot(FPPage* page, const FPObj* annotation) {
  if (!page || !page->dict) return trvSetError(kErrInvalidArgument, "No page for the annotation");
  // Unlike the readers, which go through annotsOf, adding creates the array when the page has
  // none.
  FPArray* annots = fpDictArrayMade(page->dict, "Annots");
  return annots ? fpArrayAppendLink(annots, annotation) : trvGetError();
}

int32_t fpPageFindAnnot(FPPage* page, const FPObj* annotation) {
  FPArray* annots = annotsOf(page);
  // A null annotation ends the loop at once and gives -1.
  for (int32_t i = 0; annotation && i < fpArrayCount(annots); ++i) {
    if (fpObjIsLinkTo(&annots->elements[i], annotation)) return i;
  }
  return -1;
}

int fpPageDeleteAnnot(FPPage* page, int32_t index) {
  FPArray* annots = annotsOf(page);
  if (!annots) return 0;
  if (index < 0 || index >= fpArrayCount(annots)) {
    return trvSetError(kErrOutOfRange, "Index out of range for fpPageDeleteAnnot");
  }
  // Copied by value, because the key is needed to delete the object. A direct dictionary has no
  // object of its own, so only its array entry goes.
  const FPObj element = annots->elements[index];
  if (element.type == kObjRef) {
    fpDocUnloadObj(page->doc, element.v.key);
    fpDocDeleteObj(page->doc, element.v.key);
  }
  return fpArrayDelete(annots, index);
}

namespace {

constexpr int32_t kScratchChainSize = 16 * 1024;

// Whether object `key` can be read; a loaded one can.
bool readable(FPDoc* doc, FPObjKey key, TRVChain* scratch) {
  // A non-negative result means the object is already in memory, so it is not read again and stays
  // loaded.
  if (fpDocFindLoadedObj(doc, key) >= 0) return true;
  const bool read = fpDocGetObjInto(doc, key, scratch) != nullptr;
  // The object was read into the scratch chain, so the document must forget it before the chain is
  // reset; otherwise it would keep a pointer into reused memory.
  fpDocUnloadObj(doc, key);
  trvChainReset(scratch);
  return read;
}

// The page dictionary's /Annots array (through a reference too); null
// without one or when it cannot be read.
FPArray* pageAnnots(FPDoc* doc, FPObjKey pageKey) {
  FPObj* page = fpDocGetObj(doc, pageKey);
  FPObj* annots = page && page->type == kObjDict ? fpDictFind(page->v.dict, "Annots", kObjArray) : nullptr;
  // A page that cannot be read counts as one without annotations, so its error must not linger.
  trvClearError();
  return annots ? annots->v.array : nullptr;
}

}  // namespace

int fpDocDropUnreadableAnnots(FPDoc* doc) {
  if (!doc || !doc->pageRefs) return 0;
  TRVChain* scratch = trvChainCreate(kScratchChainSize);
  if (!scratch) return trvGetError();
  for (int32_t p = 0; p < doc->pageCount; ++p) {
    FPArray* annots = pageAnnots(doc, doc->pageRefs[p]);
    // The index advances only past entries that stay, since a deletion moves the next entry into
    // the current slot. With entries 0 to 2 and entry 1 unreadable, the old entry 2 is examined
    // next at index 1.
    for (int32_t i = 0; annots && i < annots->count;) {
      const FPObj& entry = annots->elements[i];
      if (entry.type != kObjRef || readable(doc, entry.v.key, scratch)) {
        ++i;
        continue;
      }
      // `entry` refers into the array and names another element, or none, after fpArrayDelete, so
      // the key is saved first.
      const FPObjKey key = entry.v.key;
      fpArrayDelete(annots, i);
      fpDocDeleteObj(doc, key);
    }
  }
  trvChainFree(scratch);
  // Failed reads were expected and dealt with, so their error status is cleared.
  trvClearError();
  return 0;
}
