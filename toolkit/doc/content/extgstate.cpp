/*
 * Records on display-list nodes which ExtGState dictionaries were in force when they were made.
 * fpVisSetExtGState copies the page's stack into a snapshot in the page's chain, and nodes made
 * one after another under the same stack share it through the document's extGList and extGLast.
 * The entry maps built here let dictionaries be compared by content rather than by address.
 */
#include "doc/content/extgstate.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/object_compare.h"
#include "core/objects/dict_find.h"

namespace {

// A snapshot holds the stack's dictionaries and, after them, the CTM of the
// soft mask's gs.
std::size_t snapshotBytes(int32_t depth) { return (depth + 1) * sizeof(FPDict*) + sizeof(FPMatrix); }

FPMatrix* snapshotMaskCtm(FPDict** snapshot, int32_t depth) {
  // The matrix follows depth + 1 pointers, as snapshotBytes counts them: with depth 2 it starts
  // after the third.
  return reinterpret_cast<FPMatrix*>(snapshot + depth + 1);
}

// The document's last snapshot is shared only when it lives in this page's
// chain: a snapshot of another page (or of a chain since rewound) must not
// be handed to this page's nodes.
bool lastSnapshotFits(const FPPage* page, int32_t depth) {
  const FPDoc* doc = page->doc;
  // These tests must precede the memcmp: they establish that extGList still points into this
  // page's chain and holds depth + 1 pointers to compare.
  if (!doc->extGList || doc->extGLast != depth || !trvChainOwns(page->chain, doc->extGList)) return false;
  return std::memcmp(doc->extGList, page->gstate.extGStack, (depth + 1) * sizeof(FPDict*)) == 0 &&
         std::memcmp(snapshotMaskCtm(doc->extGList, depth), &page->gstate.extGMaskCtm, sizeof(FPMatrix)) == 0;
}

struct EntryWalk {
  FPDict* dict;
  ExtGStateEntries* entries;
};

int collectEntry(const char* key, FPObj* value, void* user) {
  auto* walk = static_cast<EntryWalk*>(user);
  // A key whose lookup gives nothing keeps its stored value, so it still counts when two maps are
  // compared.
  FPObj* resolved = fpDictFind(walk->dict, key);
  (*walk->entries)[key] = resolved ? *resolved : *value;
  return 0;
}

}  // namespace

ExtGStateEntries fpExtGStateEntries(FPDict* dict) {
  ExtGStateEntries entries;
  EntryWalk walk{dict, &entries};
  if (dict) fpDictForEach(dict, collectEntry, &walk);
  return entries;
}

bool fpExtGStateEntriesMatch(const ExtGStateEntries& a, const ExtGStateEntries& b) {
  // With equal sizes, finding each key of a in b is enough; b cannot hold a further one.
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    auto other = b.find(key);
    if (other == b.end() || !fpObjEqual(&value, &other->second)) return false;
  }
  return true;
}

int fpVisSetExtGState(FPPage* page, VisObj* node) {
  const GState& gs = page->gstate;
  int32_t depth = gs.extGTop;
  if (depth < 0) {
    node->extGDepth = -1;
    node->extGState = nullptr;
    node->extGStack = nullptr;
    return 0;
  }
  FPDoc* doc = page->doc;
  if (!lastSnapshotFits(page, depth)) {
    if (depth + 1 > kExtGStackSize) return trvSetError(kErrOutOfRange, "ExtGStack Overflow");
    auto* snapshot = static_cast<FPDict**>(trvChainAllocr(page->chain, snapshotBytes(depth)));
    if (!snapshot) return trvGetError();
    std::memcpy(snapshot, gs.extGStack, (depth + 1) * sizeof(FPDict*));
    *snapshotMaskCtm(snapshot, depth) = gs.extGMaskCtm;
    // Remembered only once it is filled, so a failed allocation leaves the earlier snapshot on
    // record.
    doc->extGList = snapshot;
    doc->extGLast = depth;
  }
  node->extGStack = doc->extGList;
  node->extGDepth = depth;
  node->extGState = gs.extGStack[depth];
  return 0;
}

FPMatrix fpExtGSnapshotMaskCtm(FPDict** snapshot, int32_t depth) {
  return snapshot && depth >= 0 ? *snapshotMaskCtm(snapshot, depth) : FPMatrix{};
}

FPMatrix fpVisExtGMaskCtm(const VisObj* node) {
  return node ? fpExtGSnapshotMaskCtm(node->extGStack, node->extGDepth) : FPMatrix{};
}
