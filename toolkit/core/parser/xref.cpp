// The directory record: entries, lookups, new and deleted objects, accessors.
#include "core/parser/xref.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"
#include "core/parser/xref_streams_internal.h"

// The object numbers the file's references name, a bit each: a document
// names tens of thousands as it opens (each page's annotations), and a
// set's node each cost more than reading the reference.
struct XrefNamedNumbers {
  // Indexed by object number; a number past the end counts as not named.
  std::vector<bool> numbers;
};

namespace {

// One entry for each number from 0 to kMaxObjectNumber, computed in 64 bits so that the addition
// cannot overflow.
constexpr int64_t kMaxEntries = int64_t{kMaxObjectNumber} + 1;

// Generations play no part in the order: two entries with one number compare as equal.
bool byNumber(const FPXrefEntry& a, const FPXrefEntry& b) { return a.number < b.number; }

// Makes room for one more entry, doubling the array; false with error 4.
bool reserveOne(FPXref* xref) {
  if (xref->count < xref->capacity) return true;
  // A full array of 500 grows to 1000, an empty one to 16. At kMaxEntries the clamp leaves no
  // growth, which the next test reports as an error.
  int64_t grown = std::max<int64_t>(int64_t{xref->capacity} * 2, 16);
  grown = std::min(grown, kMaxEntries);
  if (grown <= xref->count) {
    trvSetError(kErrOutOfMemory, "XRef entries");
    return false;
  }
  auto* entries = static_cast<FPXrefEntry*>(trvMalloc(static_cast<std::size_t>(grown) * sizeof(FPXrefEntry), "XRef entries"));
  if (!entries) return false;
  // The old block is freed only after the copy, so a failed allocation leaves the directory
  // intact. Growth moves the entries: pointers into the array do not survive an append.
  if (xref->count) std::memcpy(entries, xref->entries, static_cast<std::size_t>(xref->count) * sizeof(FPXrefEntry));
  std::free(xref->entries);
  xref->entries = entries;
  xref->capacity = static_cast<int32_t>(grown);
  return true;
}

FPXref* xrefOf(FPDoc* doc) { return doc ? doc->xref : nullptr; }

bool isNamed(const FPXref* xref, int32_t number) {
  return xref->named && number >= 0 && std::size_t(number) < xref->named->numbers.size() &&
         xref->named->numbers[std::size_t(number)];
}

// The key fpDocNewObjNum gives when it has none: the error code itself.
FPObjKey noNumberLeft() { return static_cast<FPObjKey>(trvSetError(kErrLimitCheck, "Too many index entries")); }

// The first entry after object 0 that is free and whose generation a key can hold.
FPXrefEntry* reusableEntry(FPXref* xref) {
  // reuseFrom moves past each entry that cannot be reused, so repeated calls do not rescan the
  // front of the array. It stays on the entry returned, which the next call skips once it is in
  // use. Deleting an object or sorting a section moves it back.
  for (int32_t i = xref->reuseFrom; i < xref->count; ++i) {
    FPXrefEntry& entry = xref->entries[i];
    if (entry.number != 0 && !entry.inUse && entry.generation <= kMaxGeneration && !isNamed(xref, entry.number))
      return &entry;
    xref->reuseFrom = i + 1;
  }
  return nullptr;
}

}  // namespace

FPXrefEntry xrefMakeEntry(int32_t number, uint16_t generation, uint8_t inUse, long offset) {
  return {offset, inUse, generation, number, fpObjKeyMake(static_cast<uint32_t>(number), generation), 0};
}

FPXref* xrefNew(FPDoc* doc, int64_t capacity) {
  auto* xref = static_cast<FPXref*>(trvChainAllocr(doc->mainChain, sizeof(FPXref)));
  if (!xref) return nullptr;
  *xref = FPXref{};
  capacity = std::clamp<int64_t>(capacity, 1, kMaxEntries);
  xref->entries = static_cast<FPXrefEntry*>(trvMalloc(static_cast<std::size_t>(capacity) * sizeof(FPXrefEntry), "XRef entries"));
  if (!xref->entries) return nullptr;
  xref->capacity = static_cast<int32_t>(capacity);
  // The previous record is released only once the new one is complete, so a failure above leaves
  // the document with the directory it had.
  fpXrefRelease(doc->xref);
  doc->xref = xref;
  return xref;
}

// Searches only the sorted part: entries appended since the last xrefSortSection are not found.
// The pointer holds until the array grows or is sorted.
FPXrefEntry* xrefFindSorted(FPXref* xref, int32_t number) {
  FPXrefEntry* end = xref->entries + xref->sortedCount;
  FPXrefEntry probe = {};
  probe.number = number;
  FPXrefEntry* found = std::lower_bound(xref->entries, end, probe, byNumber);
  // lower_bound stops at the first number not below the one sought: with 1, 4 and 7, looking for 5
  // lands on 7, hence the comparison.
  return found != end && found->number == number ? found : nullptr;
}

int xrefAppend(FPXref* xref, int32_t number, uint16_t generation, uint8_t inUse, long offset) {
  return xrefAppendEntry(xref, xrefMakeEntry(number, generation, inUse, offset));
}

// Leaves sortedCount alone, so the caller must sort or raise it before lookups see the entry. The
// entry must not lie in this array, since growing frees the old block before the assignment.
int xrefAppendEntry(FPXref* xref, const FPXrefEntry& entry) {
  if (!reserveOne(xref)) return kErrOutOfMemory;
  xref->entries[xref->count++] = entry;
  return 0;
}

// Made on first use and owned by the record; fpXrefRelease deletes it.
XrefStreams* xrefStreamsOf(FPXref* xref) {
  if (!xref->streams) xref->streams = new (std::nothrow) XrefStreams;
  if (!xref->streams) trvSetError(kErrOutOfMemory, "XRef streams");
  return xref->streams;
}

int xrefNoteCrossRefCandidate(FPXref* xref, int32_t number) {
  XrefStreams* streams = xrefStreamsOf(xref);
  if (!streams) return kErrOutOfMemory;
  try {
    streams->candidates.insert(number);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "XRef streams");
  }
  return 0;
}

// Folds the entries appended since the last call into the sorted part. With 1 and 4 sorted and 6,
// 2, 2 appended, the section becomes 2, 6 and the whole 1, 2, 4, 6. Duplicates are dropped within
// the section only, so it must not repeat a number already in the sorted part if the whole is to
// stay unique.
void xrefSortSection(FPXref* xref) {
  FPXrefEntry* begin = xref->entries + xref->sortedCount;
  FPXrefEntry* end = xref->entries + xref->count;
  // Stable, so that of two entries with one number the first read stays. A
  // table is mostly written in order already: then the sort, and the
  // buffer as large as the section it takes, are not needed.
  if (!std::is_sorted(begin, end, byNumber)) std::stable_sort(begin, end, byNumber);
  end = std::unique(begin, end, [](const FPXrefEntry& a, const FPXrefEntry& b) { return a.number == b.number; });
  std::inplace_merge(xref->entries, begin, end, byNumber);
  xref->count = xref->sortedCount = static_cast<int32_t>(end - xref->entries);
  // The merge shifts indexes, so a free entry may now lie before the old mark.
  xref->reuseFrom = 0;
}

long fpDocGetObjOffset(FPDoc* doc, FPObjKey key) {
  FPObjPlace place;
  return fpDocFindObjPlace(doc, key, &place) ? place.offset : 0;
}

int fpDocFindObjPlace(FPDoc* doc, FPObjKey key, FPObjPlace* place) {
  FPXref* xref = xrefOf(doc);
  if (!xref) return 0;
  const FPXrefEntry* entry = xrefFindSorted(xref, static_cast<int32_t>(fpObjKeyNumber(key)));
  // The full generation is compared, not the packed one, so a reference to an earlier generation
  // of a reused number finds nothing.
  if (!entry || !entry->inUse || entry->generation != fpObjKeyGeneration(key)) return 0;
  *place = entry->stream ? FPObjPlace{0, entry->stream, static_cast<int32_t>(entry->offset)}
                         : FPObjPlace{doc->headerOffset + entry->offset, 0, 0};
  return 1;
}

int fpDocHasObj(FPDoc* doc, FPObjKey key) {
  FPObjPlace place;
  return fpDocFindObjPlace(doc, key, &place) && (place.stream || place.offset) &&
         !fpXrefIsCrossRefData(doc, static_cast<int32_t>(fpObjKeyNumber(key)));
}

int fpXrefIsCrossRefData(FPDoc* doc, int32_t number) {
  FPXref* xref = xrefOf(doc);
  return xref && xref->streams && xref->streams->crossRefData.count(number) ? 1 : 0;
}

int fpXrefSetHeldObjTexts(FPDoc* doc, std::size_t bytes) {
  XrefStreams* streams = xrefOf(doc) ? xrefStreamsOf(doc->xref) : nullptr;
  // A missing document or record sets no error itself, so a fallback code keeps the result from
  // being 0, which would mean success.
  if (!streams) return trvGetError() ? trvGetError() : kErrInvalidArgument;
  streams->heldLimit = bytes;
  return 0;
}

int64_t fpXrefObjStreamDecodes(FPDoc* doc) {
  FPXref* xref = xrefOf(doc);
  return xref && xref->streams ? xref->streams->decodes : 0;
}

FPXref* fpXrefCreate(FPDoc* doc) { return xrefNew(doc, kXrefNewCapacity); }

void fpXrefSetRootInfo(FPDoc* doc, FPObjKey rootKey, FPObjKey infoKey) {
  if (FPXref* xref = xrefOf(doc)) {
    xref->rootKey = rootKey;
    xref->infoKey = infoKey;
  }
}

FPDict* fpDocCreateInfo(FPDoc* doc) {
  FPDict* info = fpDocNewDictObj(doc);
  // Without a directory the dictionary is still returned, but no info key is recorded.
  if (info && doc->xref) doc->xref->infoKey = info->ownKey;
  return info;
}

FPObjKey fpDocNewObjNum(FPDoc* doc) {
  FPXref* xref = doc->xref;
  if (!xref) {
    NamedObjectArray* table = doc->objects;
    // Takes the last entry of the object table as the highest: 12 gives 13. Nothing is reserved
    // here, so a second call before the object is stored gives the same key.
    uint32_t highest = table && table->count ? fpObjKeyNumber(table->entries[table->count - 1].key) : 0;
    if (highest >= static_cast<uint32_t>(kMaxObjectNumber)) return noNumberLeft();
    return fpObjKeyMake(highest + 1, 0);
  }
  if (FPXrefEntry* entry = reusableEntry(xref)) {
    entry->inUse = 1;
    // Offset 1 marks an object made in memory; with 0, fpXrefGetEntryKey would pass over it.
    entry->offset = 1;
    entry->stream = 0;
    return entry->key;
  }
  // Relies on the last entry having the highest number. If that is 7 and references name 8 and 9,
  // the new object gets 10; an empty directory starts at 1.
  int32_t number = (xref->count ? xref->entries[xref->count - 1].number : 0) + 1;
  while (number <= kMaxObjectNumber && isNamed(xref, number)) ++number;
  if (number > kMaxObjectNumber || xrefAppend(xref, number, 0, 1, 1) != 0) return noNumberLeft();
  // The new number is above all others, so the array is still sorted and xrefFindSorted can find
  // the entry at once.
  xref->sortedCount = xref->count;
  return xref->entries[xref->count - 1].key;
}

void fpXrefNoteReference(FPDoc* doc, int32_t number) {
  FPXref* xref = xrefOf(doc);
  if (!xref) return;
  // Also bounds the memory: a wild number in a file cannot grow the bits beyond the valid range.
  if (number < 0 || number > kMaxObjectNumber) return;
  try {
    if (!xref->named) xref->named = new XrefNamedNumbers;
    std::vector<bool>& numbers = xref->named->numbers;
    // Grown by doubling: the references of a document's pages come in
    // rising order, one new number after another.
    if (std::size_t(number) >= numbers.size())
      numbers.resize(std::min(std::max(std::size_t(number) + 1, numbers.size() * 2), std::size_t{kMaxObjectNumber} + 1));
    numbers[std::size_t(number)] = true;
  } catch (const std::bad_alloc&) {
    // Not noted: a new object may then take the number, as before.
  }
}

int fpDocDeleteObj(FPDoc* doc, FPObjKey key) {
  FPXref* xref = xrefOf(doc);
  // Looked up by number alone; the generation in the key is not compared.
  FPXrefEntry* entry = xref ? xrefFindSorted(xref, static_cast<int32_t>(fpObjKeyNumber(key))) : nullptr;
  if (!entry)
    return trvSetError(kErrNoSuchObject, "Cannot delete object %d %d", static_cast<int>(fpObjKeyNumber(key)),
                       static_cast<int>(fpObjKeyGeneration(key)));
  entry->inUse = 0;
  entry->offset = 0;
  entry->stream = 0;
  int32_t index = static_cast<int32_t>(entry - xref->entries);
  // Links the entry in behind the nearest free one before it. With entry 0 free and linking to 0,
  // deleting index 5 gives 0, 5, 0; deleting index 3 next gives 0, 3, 5, 0.
  for (int32_t before = index - 1; before >= 0; --before) {
    FPXrefEntry& free = xref->entries[before];
    if (free.inUse) continue;
    entry->offset = free.offset;
    free.offset = index;
    break;
  }
  // The key is rebuilt with the raised generation, so that an object reusing the number gets a key
  // different from the deleted one's.
  entry->generation = static_cast<uint16_t>(entry->generation + 1);
  entry->key = fpObjKeyMake(static_cast<uint32_t>(entry->number), entry->generation);
  // Lets reusableEntry see this entry again if its scan had already gone past.
  xref->reuseFrom = std::min(xref->reuseFrom, index);
  return 0;
}

FPObjKey fpXrefGetRoot(FPDoc* doc) { return xrefOf(doc) ? doc->xref->rootKey : 0; }
FPObjKey fpXrefGetInfo(FPDoc* doc) { return xrefOf(doc) ? doc->xref->infoKey : 0; }
FPObjKey fpXrefGetEncrypt(FPDoc* doc) { return xrefOf(doc) ? doc->xref->encryptKey : 0; }
FPObjKey fpXrefGetFirstObj(FPDoc* doc) { return xrefOf(doc) ? doc->xref->firstKey : 0; }
int fpXrefIsCutShort(FPDoc* doc) { return xrefOf(doc) && doc->xref->cutShort ? 1 : 0; }

FPDict* fpXrefGetTrailer(FPDoc* doc) { return xrefOf(doc) ? doc->xref->trailer : nullptr; }
int32_t fpXrefGetCount(FPDoc* doc) { return xrefOf(doc) ? doc->xref->count : 0; }

FPObjKey fpXrefGetEntryKey(FPDoc* doc, int32_t index) {
  FPXref* xref = xrefOf(doc);
  if (!xref || index < 0 || index >= xref->count) return 0;
  const FPXrefEntry& entry = xref->entries[index];
  // For an object in an object stream the offset is its index, which may be 0, so the stream is
  // tested too.
  return entry.inUse && (entry.offset != 0 || entry.stream != 0) ? entry.key : 0;
}

void fpXrefSetEncrypt(FPXref* xref, FPObjKey key) {
  if (xref) xref->encryptKey = key;
}

// Pointers are cleared and counts zeroed as their blocks go, so a second call frees nothing twice
// and a lookup in a released record finds no entries.
void fpXrefRelease(FPXref* xref) {
  if (!xref) return;
  fpXrefFreeImports(xref);
  delete xref->named;
  xref->named = nullptr;
  delete xref->streams;
  xref->streams = nullptr;
  std::free(xref->entries);
  xref->entries = nullptr;
  xref->count = xref->capacity = xref->sortedCount = 0;
}
