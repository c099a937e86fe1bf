// Lazy loading: an object is read from the file the first time it is needed.

#include "core/objects/object_make.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/run_budget.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "core/parser/xref_streams_internal.h"

// One object load in progress. Reading an object runs the interpreter, and
// a damaged offset can lead it into content whose operators need the same
// object again (as can an object stream that holds itself or leads back to
// the object): that load fails instead of going round for ever.
struct FPObjLoad {
  FPObjKey key;
  FPObjLoad* outer;
};

namespace {

// Registers the load of `key` for its duration.
class LoadScope {
 public:
  LoadScope(FPDoc* doc, FPObjKey key) : doc_(doc), load_{key, doc->objLoads} { doc->objLoads = &load_; }
  ~LoadScope() { doc_->objLoads = load_.outer; }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

 private:
  FPDoc* doc_;
  FPObjLoad load_;
};

int loopError(FPObjKey key) {
  return trvSetError(kErrUnexpectedFormat, "Loop loading object [%d %d]", static_cast<int>(fpObjKeyNumber(key)),
                     static_cast<int>(fpObjKeyGeneration(key)));
}

// An object inside an object stream: read from the stream's data, and
// stored as a read from the file stores it.
FPObj* loadStreamed(FPDoc* doc, FPObjKey key, TRVChain* chain, const FPObjPlace& place) {
  if (fpDocIsLoadingObj(doc, key)) {
    loopError(key);
    return nullptr;
  }
  LoadScope scope(doc, key);
  FPObj value = {};
  if (xrefReadStreamedObj(doc, key, place.stream, place.index, chain, &value) != 0) return nullptr;
  const int rc = fpDocStoreObj(doc, static_cast<int32_t>(fpObjKeyNumber(key)),
                               static_cast<int32_t>(fpObjKeyGeneration(key)), &value);
  return rc == 0 ? doc->objects->entries[fpDocFindLoadedObj(doc, key)].object : nullptr;
}

FPObj* loadListed(FPDoc* doc, FPObjKey key, TRVChain* chain) {
  FPObjPlace place;
  if (!fpDocFindObjPlace(doc, key, &place) || (!place.stream && !place.offset)) {
    trvSetError(kErrDoesNotExist, "Object does not exist [%d %d]", static_cast<int>(fpObjKeyNumber(key)),
                static_cast<int>(fpObjKeyGeneration(key)));
    return nullptr;
  }
  return place.stream ? loadStreamed(doc, key, chain, place) : fpDocLoadObjAt(doc, key, chain, place.offset);
}

}  // namespace

int fpDocIsLoadingObj(const FPDoc* doc, FPObjKey key) {
  for (const FPObjLoad* load = doc->objLoads; load; load = load->outer)
    if (load->key == key) return 1;
  return 0;
}

FPObjKey fpDocLoadingKey(const FPDoc* doc) { return doc->objLoads ? doc->objLoads->key : 0; }

int fpDocLoadAccepts(const FPDoc* doc, FPObjKey key) { return !doc->objLoads || doc->objLoads->key == key; }

FPObj* fpDocLoadObj(FPDoc* doc, FPObjKey key, TRVChain* chain) {
  FPObj* object = loadListed(doc, key, chain);
  // A table whose offsets do not lead to the object (bogus, shifted or
  // missing entries) gets one rebuild from the object headers of the file,
  // as other readers do; the object is then looked up once more.
  if (object || !fpDocRepairXref(doc)) return object;
  fpDocForgetLoadFailures(doc);
  return loadListed(doc, key, chain);
}

FPObj* fpDocLoadObjAt(FPDoc* doc, FPObjKey key, TRVChain* chain, long offset) {
  int number = static_cast<int>(fpObjKeyNumber(key));
  int generation = static_cast<int>(fpObjKeyGeneration(key));
  if (!doc->fileFeed) {
    trvSetError(kErrDoesNotExist, "Object does not exist [%d %d]", number, generation);
    return nullptr;
  }
  if (int rc = fpFeedSeekFrom(doc->fileFeed, offset)) {
    trvSetError(rc, "Cannot read object [%d %d]", number, generation);
    return nullptr;
  }
  if (fpDocIsLoadingObj(doc, key)) {
    loopError(key);
    return nullptr;
  }
  // The read runs inside whatever run needed the object: it sees empty stacks
  // of its own and leaves the outer run's state exactly as it found it.
  int rc = 0;
  {
    LoadScope scope(doc, key);
    FPInterpState saved;
    rc = fpInterpEnterNested(doc, &saved, chain, kReadObject);
    FPObj file = fpObjMakeFile(&doc->head);
    if (rc == 0) rc = fpExecStackPush(doc, &file);
    if (rc == 0) rc = fpRunWithBudget(doc, kRunLimitsFile, chain, [doc] { return fpInterpRun(doc, 0); });
    fpInterpLeaveNested(doc, &saved);
  }
  if (rc != 0) return nullptr;
  int index = fpDocFindLoadedObj(doc, key);
  if (index < 0) {
    trvSetError(kErrDoesNotExist, "Error finding object [%d %d]", number, generation);
    return nullptr;
  }
  return doc->objects->entries[index].object;
}
