/*
 * Manages the catalog's list of threads: counting, fetching, finding, adding and deleting. Lookups
 * leave a document without /Threads as it is; adding a thread creates the array first. Deletion
 * works from the inside out, beads first, then the entry in /Threads, then the thread's object,
 * because taking a bead out of its ring needs the thread dictionary to be reachable.
 */
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/threads/bead_ring_internal.h"
#include "doc/threads/thread.h"

namespace {

FPArray* threadsOf(FPDoc* doc) { return doc ? fpDictFindArray(doc->catalog, "Threads") : nullptr; }

// The catalog's /Threads, made as a new array object when missing.
FPArray* threadsMade(FPDoc* doc) {
  if (FPArray* threads = threadsOf(doc)) return threads;
  if (!doc || !doc->catalog) {
    trvSetError(kErrInvalidArgument, "No catalog for /Threads");
    return nullptr;
  }
  FPArray* threads = fpArrayCreate(doc, 0);
  const FPObj value = fpObjMakeArray(threads);
  // The array becomes an object of the document before the catalog links to it, so the catalog is
  // not changed when that fails.
  FPObj* stored = threads ? fpDocAddObj(doc, &value, nullptr) : nullptr;
  if (!stored || fpDictPutLink(doc->catalog, "Threads", stored)) return nullptr;
  return stored->v.array;
}

void deleteObject(FPDoc* doc, FPObjKey key) {
  // Key 0 is taken as no object of its own, which leaves nothing to unload or delete.
  if (key == 0) return;
  fpDocUnloadObj(doc, key);
  fpDocDeleteObj(doc, key);
}

// Deletes every bead of the thread but the last, which the ring needs, then
// that one with its place on its page. The ring is walked once first, so a
// damaged ring ends the deletions.
int deleteBeads(FPDoc* doc, const FPObj* thread) {
  FPObj* bead = fpThreadGetFirstBead(thread);
  // Counted up front because the loop takes the ring apart as it goes.
  const std::size_t count = beadRing(bead, "N").size();
  for (std::size_t i = 1; i < count; ++i) {
    // fpBeadDelete also moves the thread's /F on, so the ring stays whole between rounds. For 3
    // beads the loop runs twice and leaves `bead` on the third.
    FPObj* next = fpBeadDelete(bead);
    if (!next) break;
    bead = next;
  }
  // After an early break `bead` is the one that could not be removed, and it is deleted below all
  // the same. A thread without beads ends here with 0.
  FPDict* dict = beadDict(bead);
  if (!dict) return 0;
  // fpBeadRemove refuses the only bead of a ring, so its page entry is removed directly; the
  // result is ignored, and a bead its page does not list is still deleted.
  if (FPDict* page = fpObjResolveDict(doc, fpDictFindStored(dict, "P"))) fpPageRemoveBead(page, bead);
  deleteObject(doc, dict->ownKey);
  return 0;
}

}  // namespace

int32_t fpDocGetThreadCount(FPDoc* doc) { return fpArrayCount(threadsOf(doc)); }

FPObj* fpDocGetThread(FPDoc* doc, int32_t index) {
  FPArray* threads = threadsOf(doc);
  if (!threads) return nullptr;
  if (index < 0 || index >= fpArrayCount(threads)) {
    trvSetError(kErrOutOfRange, "Array index out of bounds");
    return nullptr;
  }
  return fpArrayGetObj(threads, index);
}

int32_t fpDocFindThread(FPDoc* doc, const FPObj* thread) {
  if (!doc && beadDict(thread)) doc = beadDict(thread)->owner;
  FPArray* threads = threadsOf(doc);
  for (int32_t i = 0; i < fpArrayCount(threads); ++i) {
    // Threads are compared with fpObjEqual, and the lowest matching index wins.
    if (fpObjEqual(fpArrayGetObj(threads, i), thread)) {
      trvClearError();
      return i;
    }
  }
  // Clearing the status also drops an error that was pending before the call.
  trvClearError();
  return -1;
}

FPObj* fpDocNewThread(FPDoc* doc) {
  FPArray* threads = threadsMade(doc);
  FPDict* dict = threads ? fpDocNewDictObj(doc) : nullptr;
  // The object is fetched by its key, because the array entry links to the object and not to the
  // bare dictionary.
  FPObj* thread = dict ? fpDocGetObj(doc, dict->ownKey) : nullptr;
  if (!thread) return nullptr;
  return fpArrayAppendLink(threads, thread) ? nullptr : thread;
}

int fpDocDeleteThread(FPDoc* doc, int32_t index) {
  FPArray* threads = threadsOf(doc);
  if (!threads) return 0;
  // A bad index fails here, before anything has been deleted.
  FPObj* thread = fpArrayGetObj(threads, index);
  if (!thread) return trvGetError();
  if (thread->type != kObjDict) return trvSetError(kErrTypeCheck, "Thread not a dictionary");
  // The key is copied while the thread can still be reached through its entry; the object itself
  // is deleted last.
  const FPObjKey key = thread->v.dict->ownKey;
  if (int rc = deleteBeads(doc, thread)) return rc;
  if (int rc = fpArrayDelete(threads, index)) return rc;
  deleteObject(doc, key);
  return 0;
}
