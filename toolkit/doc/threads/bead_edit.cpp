/*
 * Builds and edits the ring of beads that makes up a thread. A new bead starts as a ring of one,
 * linked to itself, and is then spliced between two neighbours; removal joins the neighbours again
 * and hands the thread's /F on when needed. Two structures have to agree: the ring's /N and /V
 * links and the /B array of the page a bead lies on. Failed steps are not rolled back, so the
 * order of the writes decides what a failure leaves behind.
 */
#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/page/rect_array.h"
#include "doc/threads/bead_ring_internal.h"
#include "doc/threads/thread.h"

namespace {

FPObj* invalidThread(const char* function) {
  trvSetError(kErrTypeCheck, "%s: Invalid thread", function);
  return nullptr;
}

// Links `added` between `prev` and `next` (which may be one bead, or the
// added bead itself for a ring of one).
int linkBetween(const FPObj* added, const FPObj* prev, const FPObj* next) {
  // The added bead's own links are written first, so a failure there leaves the existing ring as
  // it was. With ring A, B and C added at the end: C gets /V B and /N A, then B's /N and A's /V
  // become C. When prev and next are both A, A ends with both links on C.
  if (int rc = fpDictPutLink(beadDict(added), "V", prev)) return rc;
  if (int rc = fpDictPutLink(beadDict(added), "N", next)) return rc;
  if (int rc = fpDictPutLink(beadDict(prev), "N", added)) return rc;
  return fpDictPutLink(beadDict(next), "V", added);
}

// Drops the bead's object from the document.
void deleteBeadObject(FPDoc* doc, FPObjKey key) {
  // Key 0 is taken to mean that the dictionary has no object of its own to drop.
  if (key == 0) return;
  fpDocUnloadObj(doc, key);
  fpDocDeleteObj(doc, key);
}

}  // namespace

FPObj* fpBeadCreate(FPPage* page, const FPObj* thread, const FPRect* rect) {
  FPDoc* doc = page ? page->doc : nullptr;
  FPDict* dict = doc ? fpDocNewDictObj(doc) : nullptr;
  FPObj* bead = dict ? fpDocGetObj(doc, dict->ownKey) : nullptr;
  if (!bead) return nullptr;
  const FPObj pageDict = fpObjMakeDict(page->dict);
  // The tests stop at the first failure, and the page's /B comes last, so the page does not list a
  // bead whose own entries could not be written.
  if (fpDictPutLink(dict, "P", &pageDict) || fpDictPutLink(dict, "T", thread) || fpDictPutLink(dict, "V", bead) ||
      fpDictPutLink(dict, "N", bead) || fpDictPutRect(dict, "R", rect) || fpPageAddBead(page, bead)) {
    return nullptr;
  }
  return bead;
}

FPObj* fpThreadAddBead(const FPObj* thread, FPPage* page, const FPRect* rect) {
  if (!beadDict(thread)) return invalidThread("fpThreadAddBead");
  FPObj* added = fpBeadCreate(page, thread, rect);
  if (!added) return nullptr;
  FPObj* first = fpThreadGetFirstBead(thread);
  // For a thread without a first bead, setting /F is enough: fpBeadCreate already linked the bead
  // to itself.
  if (!beadDict(first)) {
    return fpDictPutLink(beadDict(thread), "F", added) ? nullptr : added;
  }
  // The last bead is the one before the first, so no walk is needed; a first bead without /V
  // stands in as its own predecessor.
  FPObj* last = fpDictFind(beadDict(first), "V");
  if (!beadDict(last)) last = first;
  return linkBetween(added, last, first) ? nullptr : added;
}

FPObj* fpThreadInsertBead(const FPObj* thread, FPPage* page, const FPObj* after, const FPRect* rect) {
  if (!beadDict(thread)) return invalidThread("fpThreadInsertBead");
  // Without a usable `after`, or in a thread with no first bead, there is no place to insert at,
  // so the bead goes to the end.
  if (!beadDict(after) || !beadDict(fpThreadGetFirstBead(thread))) return fpThreadAddBead(thread, page, rect);
  FPObj* added = fpBeadCreate(page, thread, rect);
  if (!added) return nullptr;
  FPObj* next = fpBeadGetNext(after);
  // A bead without /N is treated as a ring of one, which makes it both neighbours of the added
  // bead.
  if (!beadDict(next)) next = const_cast<FPObj*>(after);
  return linkBetween(added, after, next) ? nullptr : added;
}

FPObj* fpBeadRemove(const FPObj* bead) {
  FPDict* dict = beadDict(bead);
  FPObj* thread = fpBeadGetThread(bead);
  FPObj* prev = fpDictFind(dict, "V");
  FPObj* next = fpBeadGetNext(bead);
  if (!beadDict(thread) || !beadDict(prev) || !beadDict(next)) return nullptr;
  // A bead that is its own predecessor is the ring's only one, and taking it out would leave /F
  // with nothing to name.
  if (beadSame(prev, bead)) {
    trvSetError(kErrSyntax, "Thread must have at least 1 bead");
    return nullptr;
  }
  // Judged before any link changes; a thread whose /F names no dictionary also counts, so that /F
  // gets repaired.
  const bool wasFirst = !beadDict(fpThreadGetFirstBead(thread)) || beadSame(fpThreadGetFirstBead(thread), bead);
  if (FPDict* page = fpObjResolveDict(dict->owner, fpDictFindStored(dict, "P"))) {
    // The page is dealt with before the ring, so a bead its page does not list is refused with its
    // links still whole.
    if (fpPageRemoveBead(page, bead)) return nullptr;
  }
  if (fpDictPutLink(beadDict(prev), "N", next) || fpDictPutLink(beadDict(next), "V", prev)) return nullptr;
  // The new first bead also gets /T, since the removed one may have been the one bead that
  // fpBeadGetThread could find the thread through.
  if (wasFirst && (fpDictPutLink(beadDict(thread), "F", next) || fpDictPutLink(beadDict(next), "T", thread))) {
    return nullptr;
  }
  return next;
}

FPObj* fpBeadDelete(const FPObj* bead) {
  FPDict* dict = beadDict(bead);
  if (!dict) return nullptr;
  // Taken first: the bead's object goes once it has left the ring.
  FPDoc* doc = dict->owner;
  const FPObjKey key = dict->ownKey;
  FPObj* next = fpBeadRemove(bead);
  // After a refused or failed removal the object stays, as ring links may still name it.
  if (next) deleteBeadObject(doc, key);
  return next;
}

int fpBeadSetRect(const FPObj* bead, const FPRect* rect) {
  FPDict* dict = beadDict(bead);
  if (!dict) return trvSetError(kErrTypeCheck, "Bead not a dictionary");
  return fpDictPutRect(dict, "R", rect);
}
