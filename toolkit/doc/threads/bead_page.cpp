/*
 * Connects beads with pages in both directions: from a bead's /P to a loaded page, and from a
 * page's /B array to the beads on it. Pages are recognised by object key, while entries of /B are
 * matched by the bead they link to.
 */
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/threads/bead_ring_internal.h"
#include "doc/threads/thread.h"

namespace {

int32_t pageIndexOfKey(FPDoc* doc, FPObjKey key) {
  // Key 0 or a missing document skips the loop and gives -1.
  for (int32_t i = 0; key != 0 && doc && i < doc->pageCount; ++i) {
    if (doc->pageRefs[i] == key) return i;
  }
  return -1;
}

}  // namespace

FPPage* fpBeadGetPage(FPDoc* doc, const FPObj* bead) {
  for (FPObj* at : beadRing(bead, "N")) {
    // The entry is read as stored, because the key is what the page references are compared with.
    const FPObj* page = fpDictFindStored(beadDict(at), "P");
    if (!page) continue;
    const int32_t index = pageIndexOfKey(doc, fpObjOwnKey(page));
    // The first bead found with a /P decides; if its page is unknown, later beads are not tried.
    if (index < 0) {
      trvSetError(kErrNotAvailable, "Page ref missing from document");
      return nullptr;
    }
    return fpDocGetPage(doc, index);
  }
  trvSetError(kErrMissingKey, "No Page reference in article");
  return nullptr;
}

int fpPageAddBead(FPPage* page, const FPObj* bead) {
  if (!page || !page->dict) return trvSetError(kErrInvalidArgument, "No page for the bead");
  FPArray* beads = fpDictArrayMade(page->dict, "B");
  return beads ? fpArrayAppendLink(beads, bead) : trvGetError();
}

int fpPageRemoveBead(FPDict* pageDict, const FPObj* bead) {
  FPArray* beads = fpDictFindArray(pageDict, "B");
  for (int32_t i = 0; i < fpArrayCount(beads); ++i) {
    // Returning right after the deletion means the shifted indices are not used; a second entry
    // for the same bead would stay.
    if (fpObjIsLinkTo(&beads->elements[i], bead)) return fpArrayDelete(beads, i);
  }
  return trvSetError(kErrNoSuchObject, "Bead not on its page");
}
