/*
 * Manages the life of the macro expander and its targets. A new expander starts with square
 * brackets as its delimiters and the date target registered first; later targets are appended
 * behind it. Registering hands a target over to the expander, which frees it together with its
 * data at the end.
 */
#include "export/macro/srep.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "export/macros/date_macros.h"

Srep* srepCreate() {
  auto* srep = static_cast<Srep*>(trvMalloc(sizeof(Srep), "Srep Init"));
  if (!srep) {
    trvSetError(kErrOutOfMemory, "No memory for search & replace module");
    return nullptr;
  }
  std::memset(srep, 0, sizeof *srep);
  srep->openChar = '[';
  srep->closeChar = ']';
  SrepTarget* date = dateTargetCreate();
  // When adding fails the date target has already been freed, so only the expander is left to
  // release.
  if (!date || srepAddTarget(srep, date) != 0) {
    srepFree(srep);
    return nullptr;
  }
  return srep;
}

void srepFree(Srep* srep) {
  if (!srep) return;
  while (HotMacroEntry* entry = srep->hot) {
    srep->hot = entry->next;
    // An entry only refers to its target; the targets themselves are freed once, from the array
    // below.
    std::free(entry);
  }
  for (int i = 0; i < srep->targetCount; ++i) srepTargetFree(srep->targets[i]);
  std::free(srep);
}

SrepTarget* srepTargetCreate(SrepMatch match, SrepExpand0 expand0, SrepExpandN expandN, void* data) {
  auto* target = static_cast<SrepTarget*>(trvMalloc(sizeof(SrepTarget), "CreatTarget"));
  if (!target) return nullptr;
  std::memset(target, 0, sizeof *target);
  target->match = match;
  target->expand0 = expand0;
  target->expandN = expandN;
  target->data = data;
  target->outputMapFlag = 1;
  return target;
}

void srepTargetSetFree(SrepTarget* target, SrepFreeData freeData) { target->freeData = freeData; }

void srepTargetFree(SrepTarget* target) {
  if (!target) return;
  if (target->freeData)
    target->freeData(target->data);
  else
    std::free(target->data);
  std::free(target);
}

// Ownership passes even on failure, so the caller must not free or use the target after an error.
int srepAddTarget(Srep* srep, SrepTarget* target) {
  if (srep->targetCount >= kSrepMaxTargets) {
    srepTargetFree(target);
    return trvSetError(kErrOutOfMemory, "Too many macros defined");
  }
  srep->targets[srep->targetCount++] = target;
  return 0;
}

int srepGetSchemeMode(const Srep* srep) { return srep->checkOnly; }

// Any nonzero value is stored as 1, so the getter returns only 0 or 1 after a call.
void srepSetSchemeMode(Srep* srep, int on) { srep->checkOnly = on ? 1 : 0; }
