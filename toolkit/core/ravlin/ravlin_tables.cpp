// The roles, templates and lookup lists of the toolkit record.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_internal.h"

namespace {

// Compares names exactly, case included, and gives -1 when none matches.
int lookupIndex(const Ravlin* record, const char* name) {
  for (int i = 0; i < record->lookupCount; ++i)
    if (std::strcmp(record->lookupNames[i], name) == 0) return i;
  return -1;
}

// lookups and lookupNames run in parallel, so each index frees a list and its name together.
// Resetting the count makes the slots reusable.
void freeLookups(Ravlin* record) {
  for (int i = 0; i < record->lookupCount; ++i) {
    trvExportServices()->lookupListFree(record->lookups[i]);
    std::free(record->lookupNames[i]);
  }
  record->lookupCount = 0;
}

}  // namespace

// Works on the record it is given, since the global is already cleared during a release. Zeroing
// each count keeps a second call from freeing the same entries again.
void ravlinFreeTables(Ravlin* record) {
  const TRVExportServices* exporter = trvExportServices();
  for (int i = 0; i < record->entityCount; ++i) exporter->entityFree(record->entities[i]);
  record->entityCount = 0;
  for (int i = 0; i < record->proFormaCount; ++i) exporter->proFormaFree(record->proFormas[i]);
  record->proFormaCount = 0;
  freeLookups(record);
}

int trvGetEntityCount() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->entityCount : 0;
}

// An empty slot is passed over but still counts, so the result is the entity's real index. Without
// a record the loop does not run and the result is -1.
int trvEntityIndex(const char* name) {
  const Ravlin* record = trvGetRavlin();
  for (int i = 0; record && i < record->entityCount; ++i) {
    const char* entity = record->entities[i] ? trvExportServices()->entityName(record->entities[i]) : nullptr;
    if (entity && std::strcmp(entity, name) == 0) return i;
  }
  return -1;
}

// Empties the texts and font rules of the roles but keeps the entities, so indexes and the count
// stay the same. It stops at the first failure, leaving the roles before it cleared.
int trvClearEntities() {
  const Ravlin* record = trvGetRavlin();
  const TRVExportServices* exporter = trvExportServices();
  if (!record || record->entityCount == 0) return 0;
  if (!exporter->entitySetTexts || !exporter->entityClearFontRules)
    return trvServiceMissing("The roles of the export library");
  for (int i = 0; i < record->entityCount; ++i) {
    if (!record->entities[i]) continue;  // the id that means "no role"
    int rc = exporter->entitySetTexts(i, "", "", "", 0);
    if (rc == 0) rc = exporter->entityClearFontRules(i);
    if (rc) return trvSetError(rc, "Error in clearing entities");
  }
  return 0;
}

int trvGetProFormaCount() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->proFormaCount : 0;
}

int trvProFormaIndex(const char* name) {
  const Ravlin* record = trvGetRavlin();
  for (int i = 0; record && i < record->proFormaCount; ++i)
    if (std::strcmp(trvExportServices()->proFormaName(record->proFormas[i]), name) == 0) return i;
  return -1;
}

// -1 stands both for no record and for no active template, the value ravlinInit sets.
int trvGetProFormaId() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->activeProForma : -1;
}

// An empty file name succeeds without doing anything. The file is loaded before the table is
// touched, so a failed load leaves an older list of that name in use.
int trvLoadLookup(const char* file, const char* name) {
  if (!file || !*file) return 0;
  Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  const TRVExportServices* exporter = trvExportServices();
  if (!exporter->lookupListLoad || !exporter->lookupListFree)
    return trvServiceMissing("The lookup lists of the export library");
  LookupList* list = exporter->lookupListLoad(file);
  if (!list) return trvGetError();
  const int index = lookupIndex(record, name);
  if (index >= 0) {
    // A known name keeps its index and gets the new list, which works even when the table is full.
    // Pointers that trvFindLookup gave for the old list end here.
    exporter->lookupListFree(record->lookups[index]);
    record->lookups[index] = list;
    return 0;
  }
  // A null copy means either a full table or no memory; the test of the count below tells them
  // apart. The new list is not yet in the table, so it is freed in both cases.
  char* copy = record->lookupCount < kRavlinLookupCapacity ? trvStrdup(name) : nullptr;
  if (!copy) {
    exporter->lookupListFree(list);
    if (record->lookupCount < kRavlinLookupCapacity) return kErrOutOfMemory;
    return trvSetError(kErrLimitCheck, "Too many luts loaded");
  }
  record->lookups[record->lookupCount] = list;
  // The count rises only once both slots are filled: with a count of 2, list and name go to index
  // 2 and the count becomes 3.
  record->lookupNames[record->lookupCount++] = copy;
  return 0;
}

// The list stays owned by the record, so the caller must not free it.
LookupList* trvFindLookup(const char* name) {
  const Ravlin* record = trvGetRavlin();
  const int index = record ? lookupIndex(record, name) : -1;
  return index >= 0 ? record->lookups[index] : nullptr;
}

void trvFreeLookups() {
  if (Ravlin* record = trvGetRavlin()) freeLookups(record);
}
