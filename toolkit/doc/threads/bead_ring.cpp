/*
 * Reads a thread's ring without changing it. The lookups for count, position and thread all go
 * through beadRing, which collects the beads into a vector before anything is searched, so each
 * such call costs a full walk. Beads are identified by their dictionary and not by the object that
 * holds it.
 */
#include <unordered_set>

#include "core/base/error_status.h"

#include "core/objects/dict_find.h"
#include "doc/threads/bead_ring_internal.h"
#include "doc/threads/thread.h"

FPDict* beadDict(const FPObj* object) { return object && object->type == kObjDict ? object->v.dict : nullptr; }

int beadSame(const FPObj* a, const FPObj* b) {
  // Two objects that are no dictionaries are not the same, even when both are null.
  const FPDict* dict = beadDict(a);
  return dict && dict == beadDict(b) ? 1 : 0;
}

std::vector<FPObj*> beadRing(const FPObj* from, const char* link) {
  std::vector<FPObj*> ring;
  std::unordered_set<const FPDict*> seen;
  // A dictionary that is already in the set ends the walk, wherever the loop closes: A, B, C with
  // C's /N back to B gives A, B, C.
  for (FPObj* at = const_cast<FPObj*>(from); beadDict(at) && seen.insert(beadDict(at)).second;
       at = fpDictFind(beadDict(at), link)) {
    ring.push_back(at);
  }
  return ring;
}

FPObj* fpThreadGetFirstBead(const FPObj* thread) { return fpDictFind(beadDict(thread), "F"); }

FPObj* fpBeadGetNext(const FPObj* bead) { return fpDictFind(beadDict(bead), "N"); }

int32_t fpThreadCountBeads(const FPObj* thread) {
  return static_cast<int32_t>(beadRing(fpThreadGetFirstBead(thread), "N").size());
}

FPObj* fpThreadGetBead(const FPObj* thread, int32_t n) {
  const std::vector<FPObj*> ring = beadRing(fpThreadGetFirstBead(thread), "N");
  if (ring.empty()) return nullptr;
  // With 3 beads, 2 is the last valid n.
  if (n < 0 || static_cast<std::size_t>(n) >= ring.size()) {
    trvSetError(kErrNoSuchObject, "Only %zu beads in thread", ring.size());
    return nullptr;
  }
  return ring[static_cast<std::size_t>(n)];
}

FPObj* fpBeadGetThread(const FPObj* bead) {
  for (FPObj* at : beadRing(bead, "V")) {
    // The bead itself is tried first; a /T that is no dictionary is passed over and the walk goes
    // on backwards.
    if (FPObj* thread = fpDictFind(beadDict(at), "T"); beadDict(thread)) return thread;
  }
  return nullptr;
}

int32_t fpBeadGetIndex(const FPObj* bead) {
  const FPObj* thread = fpBeadGetThread(bead);
  // This case sets no error here, unlike a bead that its thread's ring does not hold.
  if (!thread) return -1;
  const std::vector<FPObj*> ring = beadRing(fpThreadGetFirstBead(thread), "N");
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (beadSame(ring[i], bead)) return static_cast<int32_t>(i);
  }
  trvSetError(kErrNotAvailable, "Bead not part of thread");
  return -1;
}
