/*
 * Keeps the state an edit touches on the document record: the modified flag, the session's change
 * id, the change range to show and the suspension of tracking. Marking a document modified also
 * counts a change on its selection; clearing resets the flag and the loaded pages' counters but
 * leaves that count alone. The change id comes from the log in the private catalog dictionary.
 */
#include "doc/model/change_state.h"

#include <algorithm>
#include <cstdint>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_record.h"
#include "doc/model/select_hooks.h"

void fpDocSetModified(FPDoc* doc) {
  if (!doc) return;
  doc->modified = 1;
  docSelectCountChange(doc->select);
}

int fpDocIsModified(FPDoc* doc) { return doc ? doc->modified : 0; }

int fpDocNewChangeId(FPDoc* doc) {
  if (!doc) return 1;
  FPDict* privateDict = fpDictFindDict(doc->catalog, "Folvo");
  FPObj* changes = fpDictFind(privateDict, "Changes");
  FPArray* log = fpObjGetArray(changes);
  // Three logged entries give id 4, and 40000 give 32767, the most an int16_t holds.
  return log ? std::min(fpArrayCount(log) + 1, INT16_MAX) : 1;
}

int32_t fpDocClearModified(FPDoc* doc) {
  if (!doc) return 0;
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) {
    if (doc->pages[i]) doc->pages[i]->modified = 0;
  }
  doc->modified = 0;
  return doc->pageCount;
}

void fpDocSetChangeRange(FPDoc* doc, int first, int last) {
  if (!doc) return;
  if (first < 0 && last < 0) {
    // Change id 5 gives the range 4 to 5. Id 1 gives 0 to 1, which fpDocShowsChanges still reports
    // because one end is not zero.
    first = doc->changeId - 1;
    last = doc->changeId;
  }
  doc->showFirstChange = static_cast<int16_t>(first);
  doc->showLastChange = static_cast<int16_t>(last);
}

int fpDocShowsChanges(FPDoc* doc) { return doc && (doc->showFirstChange || doc->showLastChange) ? 1 : 0; }

FPDict* fpDocGetPrivateDict(FPDoc* doc) {
  if (!doc || !doc->catalog) return nullptr;
  if (FPDict* existing = fpDictFindDict(doc->catalog, "Folvo")) return existing;
  FPDict* created = fpDictCreate(doc);
  if (!created) return nullptr;
  const FPObj value = fpObjMakeDict(created);
  return fpDictPutKey(doc->catalog, "Folvo", &value) == 0 ? created : nullptr;
}

int fpDocTrackingActive(FPDoc* doc) { return doc && !doc->trackingSuspended ? 1 : 0; }

void fpDocSetTrackingSuspended(FPDoc* doc, int value) {
  if (doc) doc->trackingSuspended = static_cast<uint8_t>(value);
}
