// Finding the target of a macro name: the names met before first, most
// recently used first, so a template's frequent macros cost one comparison.
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr.h"
#include "export/macro/srep_internal.h"

namespace {

void moveToHead(Srep* srep, HotMacroEntry* entry) {
  if (srep->hot == entry) return;
  HotMacroEntry* before = srep->hot;
  while (before->next != entry) before = before->next;
  before->next = entry->next;
  entry->next = srep->hot;
  srep->hot = entry;
}

// A match may expand texts itself (the role target in the scheme pass),
// which reorders the entries: the one found is unlinked from where it is
// after its match.
SrepTarget* hotTarget(Srep* srep, const char16_t* name) {
  for (HotMacroEntry* entry = srep->hot; entry; entry = entry->next) {
    if (istrcmp(entry->name, name) != 0 || !entry->target->match(name, entry->target->data)) continue;
    moveToHead(srep, entry);
    return entry->target;
  }
  return nullptr;
}

// Without memory for the entry the target still serves.
void addHotEntry(Srep* srep, SrepTarget* target, const char16_t* name) {
  auto* entry = static_cast<HotMacroEntry*>(trvMalloc(sizeof(HotMacroEntry), "Hot macro entry"));
  if (!entry) return;
  entry->target = target;
  istrcpy(entry->name, name);
  entry->next = srep->hot;
  srep->hot = entry;
}

}  // namespace

SrepTarget* srepLookup(Srep* srep, const char16_t* name) {
  if (SrepTarget* target = hotTarget(srep, name)) return target;
  for (int i = 0; i < srep->targetCount; ++i) {
    SrepTarget* target = srep->targets[i];
    if (!target->match(name, target->data)) continue;
    addHotEntry(srep, target, name);
    return target;
  }
  char text[kSrepTargetNameSize];
  srepNameForMessage(text, sizeof text, name);
  trvSetError(kErrUnknownMacro, "Unknown macro encountered: %s", text);
  return nullptr;
}
