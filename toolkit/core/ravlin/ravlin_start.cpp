// Start and release of the toolkit record.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/base/scoped_free.h"
#include "core/prefs/locate_file.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_internal.h"

namespace {

// The one record, shared by the accessors of the toolkit; null when stopped.
Ravlin* gRavlin = nullptr;
// The number of starts not yet matched by a ravlinTerm.
int gStartCount = 0;

// What a start has made so far, released in the order of the last stop.
void release(Ravlin* record, bool engineStarted) {
  const TRVExportServices* exporter = trvExportServices();
  if (engineStarted) fpEngineStop();
  // A start can fail at any step, so the members that may still be null from the initial zero fill
  // are tested before their library release functions are called.
  if (record->wordDictionary) trvAnalysisServices()->wordDictionaryFree(record->wordDictionary);
  ravlinCloseNozzles(record);
  ravlinFreeTables(record);
  if (record->annotItems) trvDocServices()->annotFreeList(record->annotItems);
  trvBufferFree(record->dItemBuffer);
  trvBufferFree(record->imageNames);
  if (record->srep) exporter->srepFree(record->srep);
  std::free(record->wordListPath);
  std::free(record->workPath);
  std::free(record);
}

// Requires all four functions before creating anything, so that release can call srepFree and
// trvSetSchemeMode can call its setter without testing for them.
int makeExpander(Ravlin* record) {
  const TRVExportServices* exporter = trvExportServices();
  if (!exporter->srepCreate || !exporter->registerMacros || !exporter->srepFree || !exporter->srepSetSchemeMode)
    return trvServiceMissing("The macro language of the export library");
  record->srep = exporter->srepCreate();
  if (!record->srep) return kErrOutOfMemory;
  exporter->registerMacros(record->srep);
  exporter->srepSetSchemeMode(record->srep, 0);
  return 0;
}

// The word list named `name` (a macro text), found beside `reference`.
int findWordList(Ravlin* record, const char* name, const char* reference) {
  // No name is not an error: the path becomes an empty string, which trvWordDictionary takes as no
  // list to load.
  if (!name || !*name) return (record->wordListPath = trvStrdup("")) ? 0 : kErrOutOfMemory;
  int length = 0;
  ScopedFree<char> expanded(trvExpandText(name, &length));
  if (!expanded) return trvGetError();
  if (trvLocateFile(&record->wordListPath, reference, expanded.get()) != 0)
    return trvSetError(kErrOpenFailed, "Wordlist '%s'", name);
  return 0;
}

// Also requires functions that are not called here, because ravlinFreeTables, trvEntityIndex and
// trvProFormaIndex use them later without a test.
int makeDefaultRoles() {
  const TRVExportServices* exporter = trvExportServices();
  if (!exporter->entitiesCreateDefaults || !exporter->schemesInit || !exporter->entityFree ||
      !exporter->proFormaFree || !exporter->entityName || !exporter->proFormaName)
    return trvServiceMissing("The roles and templates of the export library");
  if (exporter->entitiesCreateDefaults() < 0) return trvGetError();
  return exporter->schemesInit();
}

int makeBuffers(Ravlin* record) {
  if (!(record->dItemBuffer = trvBufferCreate())) return trvSetError(kErrOutOfMemory, "Display list buffer");
  if (!(record->imageNames = trvBufferCreate())) return trvSetError(kErrOutOfMemory, "Image names buffer");
  return 0;
}

// The order matters: expansion reads the MinBuffSize limit and needs the expander, so both come
// before the word list. The callback runs between them, so a limit it changes already applies when
// the name is expanded. On failure the parts made so far stay in the record for ravlinInit to
// release.
int startRecord(Ravlin* record, const char* wordList, int (*start)(void*), void* argument, const char* reference) {
  ravlinSetDefaultLimits(record);
  if (int rc = makeExpander(record)) return rc;
  if (start)
    if (int rc = start(argument)) return rc;
  if (int rc = findWordList(record, wordList, reference)) return rc;
  if (int rc = makeDefaultRoles()) return rc;
  return makeBuffers(record);
}

}  // namespace

int ravlinNotStarted() { return trvSetError(kErrNotReady, "The toolkit is not started"); }

// Starts nest: while a record exists, a further call only raises the count and ignores its
// arguments. After two starts the first ravlinTerm lowers the count from 2 to 1 and keeps the
// record; the second releases it.
int ravlinInit(const char* wordList, int (*start)(void* argument), void* argument, const char* reference) {
  if (gRavlin) {
    ++gStartCount;
    return 0;
  }
  auto* record = static_cast<Ravlin*>(trvMalloc(sizeof(Ravlin), "Ravlin"));
  if (!record) return trvSetError(kErrOutOfMemory, "Cannot create Ravlin");
  std::memset(record, 0, sizeof *record);
  // Zero would name the first slot in both of these, so "none" has to be set as -1 after the zero
  // fill.
  record->nozzleTop = -1;
  record->activeProForma = -1;
  record->wordLookup = trvGetWordLookup();
  // Nothing but the bare record exists yet, so a failure here frees it directly instead of going
  // through release.
  if (fpEngineStart() != 0) {
    std::free(record);
    return trvSetError(kErrInternal, "Failed to initialise toolkit");
  }
  // The record is in place while it starts: the word list's name is expanded
  // through it, and the start callback may set its values.
  gRavlin = record;
  gStartCount = 1;
  if (int rc = startRecord(record, wordList, start, argument, reference)) {
    // The global is cleared before the release, so code called from there finds no record through
    // trvGetRavlin; the helpers of release take the record as an argument instead.
    gRavlin = nullptr;
    gStartCount = 0;
    release(record, true);
    return rc;
  }
  trvClearError();
  return 0;
}

// A call without a matching start does nothing, so the count never goes below zero.
void ravlinTerm() {
  if (gStartCount == 0) return;
  if (--gStartCount > 0 || !gRavlin) return;
  Ravlin* record = gRavlin;
  gRavlin = nullptr;
  release(record, true);
}

int ravlinIsStarted() { return gRavlin ? 1 : 0; }

Ravlin* trvGetRavlin() { return gRavlin; }

// Loads the dictionary on the first request rather than at the start. The result belongs to the
// record and is freed with it.
WordDictionary trvWordDictionary(int32_t* count) {
  *count = 0;
  Ravlin* record = gRavlin;
  if (!record) return nullptr;
  if (!record->wordDictionaryAsked && !record->wordDictionary && record->wordListPath && *record->wordListPath) {
    // Marked before the attempt, so a missing service or a failed load is not tried again: later
    // calls give null and a count of 0.
    record->wordDictionaryAsked = 1;
    const TRVAnalysisServices* analysis = trvAnalysisServices();
    if (!analysis->wordDictionaryLoad || !analysis->wordDictionaryFree) {
      trvServiceMissing("The word dictionary of the analysis library");
      return nullptr;
    }
    int words = 0;
    record->wordDictionary = analysis->wordDictionaryLoad(&words, record->wordListPath);
    record->wordCount = record->wordDictionary ? words : 0;
  }
  *count = record->wordCount;
  return record->wordDictionary;
}
