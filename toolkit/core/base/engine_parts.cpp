/*
 * Keeps a fixed array of borrowed part records and calls their hooks in turn. Adding and removing
 * are refused while the start count is above zero, so the parts that were started are the ones
 * later stopped. Start, tag and modified hooks run in the order of adding; stop and document
 * freeing run backwards.
 */
#include "core/base/engine_parts.h"

#include "core/base/engine.h"
#include "core/base/error_status.h"

namespace {

struct EngineParts {
  const FPEnginePart* parts[kEnginePartCapacity];
  int count;
};

EngineParts gParts = {};

int findPart(const FPEnginePart* part) {
  for (int i = 0; i < gParts.count; ++i)
    if (gParts.parts[i] == part) return i;
  return -1;
}

// The operator table and the parts' state are made at the first start and
// freed at the last stop, so the set of parts changes only in between.
int refuseWhileRunning() {
  if (fpEngineStartCount() == 0) return 0;
  return trvSetError(kErrNotReady, "Engine parts change only while the engine is stopped");
}

}  // namespace

int fpEngineAddPart(const FPEnginePart* part) {
  // Looked up before the running check, so adding a known part again succeeds even while the
  // engine runs.
  if (findPart(part) >= 0) return 0;
  if (int rc = refuseWhileRunning()) return rc;
  if (gParts.count >= kEnginePartCapacity) return trvSetError(kErrLimitCheck, "Too many engine parts");
  gParts.parts[gParts.count++] = part;
  return 0;
}

int fpEngineRemovePart(const FPEnginePart* part) {
  int index = findPart(part);
  if (index < 0) return 0;
  if (int rc = refuseWhileRunning()) return rc;
  // Closes the gap by shifting, because the array order is the start order: removing index 1 of 4
  // moves parts 2 and 3 to 1 and 2.
  for (int i = index + 1; i < gParts.count; ++i) gParts.parts[i - 1] = gParts.parts[i];
  --gParts.count;
  return 0;
}

const FPEnginePart* fpEnginePartAt(int index) {
  return index >= 0 && index < gParts.count ? gParts.parts[index] : nullptr;
}

int fpEnginePartsStart() {
  for (int i = 0; i < gParts.count; ++i) {
    if (!gParts.parts[i]->start) continue;
    if (int rc = gParts.parts[i]->start()) {
      // The decrement comes first, so the failed part itself is not stopped: when part 2 fails,
      // parts 1 and 0 are.
      while (--i >= 0)
        if (gParts.parts[i]->stop) gParts.parts[i]->stop();
      return rc;
    }
  }
  return 0;
}

void fpEnginePartsStop() {
  for (int i = gParts.count - 1; i >= 0; --i)
    if (gParts.parts[i]->stop) gParts.parts[i]->stop();
}

void fpEnginePartsFreeDocument(FPDoc* doc) {
  for (int i = gParts.count - 1; i >= 0; --i)
    if (gParts.parts[i]->freeDocument) gParts.parts[i]->freeDocument(doc);
}

void fpEnginePartsMarkModified(FPDoc* doc) {
  for (int i = 0; i < gParts.count; ++i)
    if (gParts.parts[i]->markModified) gParts.parts[i]->markModified(doc);
}

int fpEnginePartsNoteTag(FPDoc* doc, const FPObj* tag) {
  // An error ends the walk, so later parts do not see the tag.
  for (int i = 0; i < gParts.count; ++i)
    if (gParts.parts[i]->noteTag)
      if (int rc = gParts.parts[i]->noteTag(doc, tag)) return rc;
  return 0;
}
