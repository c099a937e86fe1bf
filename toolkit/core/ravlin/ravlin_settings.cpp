// The output-sink stack and the other settings of the toolkit record.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_internal.h"

namespace {

// The caller makes sure the stack is not empty. The top index drops before the close function
// runs, so the stack no longer holds the sink by then; a sink without a close function is just
// removed.
void popNozzle(Ravlin* record) {
  Nozzle* top = record->nozzles[record->nozzleTop--];
  if (top->close) top->close(top);
}

}  // namespace

// Closes the newest sink first. It takes the record as an argument because the release calls it
// when trvGetRavlin already gives null.
void ravlinCloseNozzles(Ravlin* record) {
  while (record->nozzleTop >= 0) popNozzle(record);
}

int trvNozzlePush(Nozzle* nozzle) {
  Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  if (!nozzle) return trvSetError(kErrBadNozzle, "trvNozzlePush: no sink");
  // nozzleTop is the index of the top sink, -1 when empty, so the stack holds exactly
  // kRavlinNozzleCapacity sinks. A refused sink is not closed here.
  if (record->nozzleTop + 1 >= kRavlinNozzleCapacity) return trvSetError(kErrStackOverflow, "Too many nozzles");
  record->nozzles[++record->nozzleTop] = nozzle;
  return 0;
}

int trvNozzlePop() {
  Ravlin* record = trvGetRavlin();
  if (!record || record->nozzleTop < 0) return trvSetError(kErrStackUnderflow, "Nozzle stack");
  popNozzle(record);
  return 0;
}

void trvNozzlePopAll() {
  if (Ravlin* record = trvGetRavlin()) ravlinCloseNozzles(record);
}

void trvSetProgress(ProgBar* progress) {
  if (Ravlin* record = trvGetRavlin()) record->progress = progress;
}

ProgBar* trvGetProgress() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->progress : nullptr;
}

void trvSetInputMap(InputMap* map) {
  if (Ravlin* record = trvGetRavlin()) record->inputMap = map;
}

InputMap* trvGetInputMap() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->inputMap : nullptr;
}

void trvClearImageNames() {
  Ravlin* record = trvGetRavlin();
  if (!record) return;
  trvBufferReset(record->imageNames);
  record->imageNameCount = 0;
}

int trvAddImageName(const char* name) {
  Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  // The added 1 stores the closing zero, which separates the names: "a" and "bc" become five bytes
  // with a count of 2. The count rises only after the bytes are in.
  if (int rc = trvBufferAdd(record->imageNames, name, std::strlen(name) + 1)) return rc;
  ++record->imageNameCount;
  return 0;
}

const char* trvGetImageNames(int* count) {
  const Ravlin* record = trvGetRavlin();
  *count = record ? record->imageNameCount : 0;
  return record ? record->imageNames->data : nullptr;
}

int trvSetWorkPath(const char* path) {
  Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  // Copying before freeing keeps the old path when memory runs out, and lets `path` be the current
  // work path itself. Null is stored as an empty string.
  char* copy = trvStrdup(path ? path : "");
  if (!copy) return kErrOutOfMemory;
  std::free(record->workPath);
  record->workPath = copy;
  return 0;
}

namespace {

// Kept outside the record so that a lookup set before the start, or between a stop and the next
// start, is not lost: ravlinInit copies it into each new record.
int (*gWordLookup)(const char16_t* word) = nullptr;

}  // namespace

void trvSetWordLookup(int (*lookup)(const char16_t* word)) {
  gWordLookup = lookup;
  if (Ravlin* record = trvGetRavlin()) record->wordLookup = lookup;
}

int (*trvGetWordLookup())(const char16_t* word) { return gWordLookup; }
