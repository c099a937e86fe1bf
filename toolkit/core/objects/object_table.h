#pragma once
// The document's loaded-object table: every indirect object loaded from the
// file or created since, sorted by key, with the writer's written marks.
#include <cstdint>

#include "core/objects/object.h"

struct TRVBuffer;

struct FPObjEntry {
  FPObjKey key;
  uint8_t written;
  // The error of a load from the file that failed for what the file holds
  // there, 0 when none did: later uses fail at once instead of reading the
  // same bytes again. Storing the object clears it.
  uint8_t failed;
  FPObj* object;  // a copy in the document's main chain; null while not loaded
};

struct NamedObjectArray {
  FPObjEntry* entries;  // inside `buffer`; refreshed whenever it grows
  int32_t count;
  TRVBuffer* buffer;
  int32_t capacity;
};

constexpr int32_t kObjTableGrowth = 500;
constexpr int32_t kMaxObjectNumber = (1 << 22) - 1;
constexpr int32_t kMaxGeneration = 1023;

// An empty table (tag "Named Object Array"), owned by the caller
// (fpObjTableFree through its document). Null with error 4.
NamedObjectArray* fpObjTableCreate();

// Frees the feeds of every loaded stream of this document, then the table;
// the document's table becomes null.
void fpObjTableFree(FPDoc* doc);

// The index of the entry for `number` and `generation`, or -1 when absent.
// With `insert`, an absent key gets a new empty entry at its sorted place
// (the caller fills it); -1 with error 4 when the table cannot grow.
int fpObjTableFind(FPDoc* doc, int32_t generation, int32_t number, int insert);

// Stores a copy of `object` under the key, replacing any earlier one (a
// replaced stream of this document has its feeds freed), clears its written
// mark and sets the own key of a dictionary, array or stream dictionary. 0,
// or error 19 for a number or generation outside the key's range, or 4
// without memory.
int fpDocStoreObj(FPDoc* doc, int32_t number, int32_t generation, const FPObj* object);

// The stored object of `key`, loaded from the file first when needed (into
// the main chain). Valid until it is unloaded or the document closes. Null
// with the loader's error. A load that failed for what the file holds (any
// error but running out of memory or of a budget, or a cancel) is
// remembered: later calls fail at once with the same code and the message
// "Object could not be read [%d %d]", until the object is stored or the
// cross-reference is rebuilt.
FPObj* fpDocGetObj(FPDoc* doc, FPObjKey key);

// 1 when a read that failed with `code` failed for what the file holds;
// 0 for running out of memory or of a budget, or a cancel (which say
// nothing of the object), and for 0.
int fpObjReadFailedInFile(int code);

// The same for walks that must not hold the whole document: an object not
// in memory is read with its strings in `chain`, and the caller forgets it
// (fpDocUnloadObj) before resetting the chain. A remembered failure fails at
// once and a new one is remembered, so that no walk reads an object again
// whose read failed (a read after the directory changed could find another
// object under its number).
FPObj* fpDocGetObjInto(FPDoc* doc, FPObjKey key, TRVChain* chain);

// Reads object `key` from the document's file, its strings going into
// `chain`, in the object read mode (the syntax of PDF objects and nothing
// else) under a budget of kRunLimitsFile within any budget running already
// (core/parser/run_budget.h). Null with error 15 "Object does not exist [%d %d]" when the
// cross-reference has no offset for it, the interpreter's error when its text
// is malformed, error 15 "Error finding object [%d %d]" when the text did
// not define it, or error 14 "Loop loading object [%d %d]" when reading it
// needs the object itself (a damaged offset leading into content). The
// interpreter's state is as before in every case.
FPObj* fpDocLoadObj(FPDoc* doc, FPObjKey key, TRVChain* chain);

// 1 when an object read now may be stored under `key`: no load is in
// progress, or the innermost one reads that very object. A load stores
// nothing else: the text of another object, met at a damaged offset, may
// be a stale copy of an object the document holds (and changed), and its
// strings would go into the loader's chain, which may be freed before the
// document is.
int fpDocLoadAccepts(const FPDoc* doc, FPObjKey key);

// 1 while object `key` is being read (its read needed other objects first).
int fpDocIsLoadingObj(const FPDoc* doc, FPObjKey key);
// The key of the object being read now (the innermost load), 0 when none.
FPObjKey fpDocLoadingKey(const FPDoc* doc);

// The same read from a known absolute file `offset` (the cross-reference's
// answer, or a place found by scanning the file); errors as fpDocLoadObj.
FPObj* fpDocLoadObjAt(FPDoc* doc, FPObjKey key, TRVChain* chain, long offset);

// Stores `object` under a new key (written to `*key` when not null) and
// returns the stored copy; null when no key or storage is available.
FPObj* fpDocAddObj(FPDoc* doc, const FPObj* object, FPObjKey* key);

// The entry index when `key` is loaded, else -1.
int fpDocFindLoadedObj(FPDoc* doc, FPObjKey key);

// Forgets the loaded copy (the entry stays); a stream of this document has its
// feeds freed first.
void fpDocUnloadObj(FPDoc* doc, FPObjKey key);

// Lets go of a value that no entry keeps any longer (or never kept): a
// stream of this document has its feeds freed.
void fpDocDiscardValue(FPDoc* doc, const FPObj* value);

// Forgets every remembered load failure (after the cross-reference was
// rebuilt, when the objects may be found where they are).
void fpDocForgetLoadFailures(FPDoc* doc);

void fpDocMarkObjWritten(FPDoc* doc, FPObjKey key);
// 1 when marked; 0 also for a key without entry.
int fpDocIsObjWritten(FPDoc* doc, FPObjKey key);
void fpDocClearWrittenMarks(FPDoc* doc);
