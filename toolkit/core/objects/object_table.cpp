/*
 * Keeps a document's objects in one array sorted by key, found by bisection. A get returns the
 * stored object, repeats a remembered failure, or calls the loader, whose result is filed through
 * fpDocStoreObj. An entry may hold no object, only a written mark or a failure code. Object copies
 * live in the main chain, so their addresses hold while entries shift or the buffer moves.
 * doc->objectChanges is raised when an object is replaced or unloaded and when failures are
 * forgotten.
 */
#include "core/objects/object_table.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/parser/xref.h"

namespace {

// The entry of `key`, or null.
FPObjEntry* findEntry(FPDoc* doc, FPObjKey key) {
  // The pointer returned is good only until the next insertion, which can shift the entries or
  // move the buffer.
  int index = fpObjTableFind(doc, fpObjKeyGeneration(key), fpObjKeyNumber(key), 0);
  return index < 0 ? nullptr : &doc->objects->entries[index];
}

// A stream of this document whose feeds the table frees. The document's own
// file (which `currentfile` gives while it is read, so a damaged object can
// hold it) keeps its feed in doc->fileFeed, freed with the document.
bool ownStream(FPDoc* doc, const FPObj* object) {
  // A null object or stream gives false, so callers can pass an entry's object untested. A stream
  // with another owner is left for that owner.
  return object && object->type == kObjFile && object->v.stream && object->v.stream != &doc->head &&
         object->v.stream->owner == doc;
}

int grow(NamedObjectArray* table) {
  if (!trvBufferReserve(table->buffer, kObjTableGrowth * sizeof(FPObjEntry))) return trvGetError();
  // The buffer may have moved, so the typed pointer is taken again. The capacity rises only after
  // the reservation succeeded.
  table->entries = reinterpret_cast<FPObjEntry*>(table->buffer->data);
  table->capacity += kObjTableGrowth;
  return 0;
}

// The key goes into the record, not the FPObj, so every value that points to the same record sees
// it. Plain values such as numbers have no record and are left alone.
void setOwnKey(const FPObj* object, FPObjKey key) {
  if (object->type == kObjDict) object->v.dict->ownKey = key;
  if (object->type == kObjArray || object->type == kObjProc) object->v.array->ownKey = key;
  if (object->type == kObjFile && object->v.stream && object->v.stream->dict) object->v.stream->dict->ownKey = key;
}

}  // namespace

NamedObjectArray* fpObjTableCreate() {
  auto* table = static_cast<NamedObjectArray*>(trvMalloc(sizeof(NamedObjectArray), "Named Object Array"));
  if (!table) return nullptr;
  *table = {nullptr, 0, trvBufferCreate(), 0};
  // With capacity 0 the first insertion has to grow the table, so the buffer must exist from the
  // start.
  if (!table->buffer) {
    std::free(table);
    return nullptr;
  }
  return table;
}

void fpObjTableFree(FPDoc* doc) {
  NamedObjectArray* table = doc->objects;
  if (!table) return;
  // Feeds go first, because the entries that lead to the streams lie inside the buffer freed next.
  // The object copies stay with the main chain.
  for (int32_t i = 0; i < table->count; ++i)
    if (ownStream(doc, table->entries[i].object)) fpStreamFreeFeeds(table->entries[i].object->v.stream);
  trvBufferFree(table->buffer);
  std::free(table);
  doc->objects = nullptr;
}

// Generation comes before number here, the reverse of fpDocStoreObj. An insertion moves later
// entries up by one, so indexes kept from earlier calls may then name other objects.
int fpObjTableFind(FPDoc* doc, int32_t generation, int32_t number, int insert) {
  NamedObjectArray* table = doc->objects;
  FPObjKey key = fpObjKeyMake(static_cast<uint32_t>(number), static_cast<uint32_t>(generation));
  int32_t low = 0, high = table->count;  // the key belongs in [low, high)
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    // Ends at the first key not below the wanted one. With keys 10, 20, 30 and 25 wanted, middle 1
    // moves low to 2, middle 2 moves high to 2, and 25 belongs at index 2, before 30.
    if (table->entries[middle].key < key)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < table->count && table->entries[low].key == key) return low;
  if (!insert) return -1;
  // Grows while one slot is still free: at capacity 500 the insertion made with 499 entries
  // extends the table first.
  if (table->count + 1 >= table->capacity && grow(table) != 0) return -1;
  // The ranges overlap, so this must be memmove; when the key belongs at the end, it moves
  // nothing.
  std::memmove(&table->entries[low + 1], &table->entries[low],
               static_cast<std::size_t>(table->count - low) * sizeof(FPObjEntry));
  table->entries[low] = {key, 0, 0, nullptr};
  ++table->count;
  return low;
}

int fpDocStoreObj(FPDoc* doc, int32_t number, int32_t generation, const FPObj* object) {
  // Checked while the numbers are still signed, before the casts to uint32_t that build the key.
  // 4194303 is the highest object number accepted.
  if (number < 0 || number > kMaxObjectNumber || generation < 0 || generation > kMaxGeneration)
    return trvSetError(kErrOutOfRange, "Object key out of range [%d %d]", number, generation);
  // Allocated before the table is touched, so running out of memory here adds no empty entry.
  auto* copy = static_cast<FPObj*>(trvChainAllocr(doc->mainChain, sizeof(FPObj)));
  if (!copy) return trvGetError();
  int index = fpObjTableFind(doc, generation, number, 1);
  if (index < 0) return trvGetError();
  *copy = *object;
  FPObjEntry* entry = &doc->objects->entries[index];
  // A stream read again (an object loaded twice, or reloaded while its own
  // read was still running) would otherwise keep its feeds open for good.
  const FPObj* old = entry->object;
  // Storing the same stream again must keep its feeds, since the new value still reads through
  // them.
  if (ownStream(doc, old) && !(object->type == kObjFile && object->v.stream == old->v.stream))
    fpStreamFreeFeeds(old->v.stream);
  // A value replaced may leave pointers to the old one behind.
  if (old) ++doc->objectChanges;
  entry->object = copy;
  entry->written = 0;
  entry->failed = 0;
  // Applied to the stored copy, but it reaches the caller's value as well, since both point to the
  // same record.
  setOwnKey(copy, entry->key);
  return 0;
}

namespace {

void rememberFailure(FPDoc* doc, FPObjKey key, int code) {
  // The code has to fit the entry's one byte, where 0 means no failure.
  if (code <= 0 || code > 255 || !fpObjReadFailedInFile(code)) return;
  // Copied before the insertion, which may set an error of its own and overwrite the message.
  std::string message = trvGetErrorMsg();
  int index = fpObjTableFind(doc, fpObjKeyGeneration(key), fpObjKeyNumber(key), 1);
  if (index >= 0)
    doc->objects->entries[index].failed = static_cast<uint8_t>(code);
  else
    trvSetError(code, "%s", message.c_str());  // a table that cannot grow does not hide the load's error
}

}  // namespace

int fpObjReadFailedInFile(int code) {
  return code != 0 && code != kErrOutOfMemory && code != kErrLimitCheck && code != kErrUserCancel;
}

FPObj* fpDocGetObj(FPDoc* doc, FPObjKey key) { return fpDocGetObjInto(doc, key, doc->mainChain); }

FPObj* fpDocGetObjInto(FPDoc* doc, FPObjKey key, TRVChain* chain) {
  FPObjEntry* entry = findEntry(doc, key);
  if (entry && entry->object) return entry->object;
  // After a load failed with 15, this reports 15 again without reading the file.
  if (entry && entry->failed) {
    trvSetError(entry->failed, "Object could not be read [%d %d]", static_cast<int>(fpObjKeyNumber(key)),
                static_cast<int>(fpObjKeyGeneration(key)));
    return nullptr;
  }
  // Loading can insert entries, so `entry` must not be used after this call; rememberFailure looks
  // the key up afresh.
  FPObj* object = fpDocLoadObj(doc, key, chain);
  if (!object) rememberFailure(doc, key, trvGetError());
  return object;
}

void fpDocForgetLoadFailures(FPDoc* doc) {
  ++doc->objectChanges;
  // Loaded objects stay as they are. Clearing the code is enough to make the next get of a failed
  // key go to the loader again.
  for (int32_t i = 0; doc->objects && i < doc->objects->count; ++i) doc->objects->entries[i].failed = 0;
}

FPObj* fpDocAddObj(FPDoc* doc, const FPObj* object, FPObjKey* key) {
  FPObjKey newKey = fpDocNewObjNum(doc);
  // Object number 0 is the sign that no new key could be had.
  if (fpObjKeyNumber(newKey) == 0) return nullptr;
  int32_t number = static_cast<int32_t>(fpObjKeyNumber(newKey));
  int32_t generation = static_cast<int32_t>(fpObjKeyGeneration(newKey));
  if (fpDocStoreObj(doc, number, generation, object) != 0) return nullptr;
  // Written only once the object is stored, so after a failure the caller's key is unchanged.
  if (key) *key = newKey;
  return findEntry(doc, newKey)->object;
}

int fpDocFindLoadedObj(FPDoc* doc, FPObjKey key) {
  int index = fpObjTableFind(doc, fpObjKeyGeneration(key), fpObjKeyNumber(key), 0);
  // An entry that holds just a written mark or a failure counts as not loaded. The index is good
  // until the next insertion.
  return index >= 0 && doc->objects->entries[index].object ? index : -1;
}

void fpDocUnloadObj(FPDoc* doc, FPObjKey key) {
  FPObjEntry* entry = findEntry(doc, key);
  if (!entry || !entry->object) return;
  // The feeds are freed while the entry still leads to the stream. The copy itself stays in the
  // main chain, so unloading does not give back its memory, and the written mark remains until a
  // store clears it.
  fpDocDiscardValue(doc, entry->object);
  entry->object = nullptr;
  ++doc->objectChanges;
}

void fpDocDiscardValue(FPDoc* doc, const FPObj* value) {
  if (ownStream(doc, value)) fpStreamFreeFeeds(value->v.stream);
}

void fpDocMarkObjWritten(FPDoc* doc, FPObjKey key) {
  // Inserts an entry without an object when the key is absent, so an object can be marked without
  // being loaded.
  int index = fpObjTableFind(doc, fpObjKeyGeneration(key), fpObjKeyNumber(key), 1);
  if (index >= 0) doc->objects->entries[index].written = 1;
}

int fpDocIsObjWritten(FPDoc* doc, FPObjKey key) {
  FPObjEntry* entry = findEntry(doc, key);
  return entry ? entry->written : 0;
}

void fpDocClearWrittenMarks(FPDoc* doc) {
  // Needs an existing table, unlike fpDocForgetLoadFailures, which accepts a document without one.
  for (int32_t i = 0; i < doc->objects->count; ++i) doc->objects->entries[i].written = 0;
}
