// Cross-reference streams (PDF 1.5): a stream object whose dictionary is the
// section's trailer and whose data lists the entries in binary, each row of
// the three field widths /W gives, for the ranges of numbers /Index gives.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"

namespace {

constexpr int kMaxFieldWidth = 8;
constexpr long kGenerationMax = 65535;

enum EntryType : uint64_t { kFreeEntry = 0, kFileEntry = 1, kStreamedEntry = 2 };

struct RowLayout {
  int widths[3] = {};
  int length = 0;
  std::vector<std::pair<int64_t, int64_t>> ranges;  // first number, count
  int64_t size = 0;                                  // /Size: numbers at or past it are no entries
};

bool isName(FPDict* dict, const char* key, const char* text) {
  FPName* name = fpDictFindName(dict, key);
  return name && std::strcmp(name->text, text) == 0;
}

// The stream whose object starts at absolute `offset`, with its number. Null
// when none reads there as a cross-reference stream.
FPStream* loadStreamAt(FPDoc* doc, long offset, int32_t* number) {
  FPFeed* feed = doc->fileFeed;
  if (fpFeedSeekFrom(feed, offset) != 0) return nullptr;
  const char* line = fpFeedReadLine(feed);
  uint16_t generation = 0;
  if (!line || !parseObjHeader(line, number, &generation) || generation > kMaxGeneration) return nullptr;
  const FPObjKey key = fpObjKeyMake(static_cast<uint32_t>(*number), generation);
  FPObj* object = fpDocLoadObjAt(doc, key, doc->mainChain, offset);
  FPStream* stream = object && object->type == kObjFile ? object->v.stream : nullptr;
  if (stream && stream->dict && (isName(stream->dict, "Type", "XRef") || fpDictFindStored(stream->dict, "W")))
    return stream;
  // Whatever else stands there is read from the directory when needed.
  if (object) fpDocUnloadObj(doc, key);
  return nullptr;
}

// /W: three widths of 0 to 8 bytes, not all 0; /Index: pairs of numbers
// (by default 0 and /Size). False when they do not read.
bool readLayout(FPDict* dict, RowLayout* layout) {
  FPArray* widths = fpDictFindArray(dict, "W");
  if (!widths || fpArrayCount(widths) != 3) return false;
  for (int k = 0; k < 3; ++k) {
    const FPObj* width = fpArrayGetObj(widths, k);
    if (!width || width->type != kObjInt || width->v.integer < 0 || width->v.integer > kMaxFieldWidth) return false;
    layout->widths[k] = width->v.integer;
    layout->length += width->v.integer;
  }
  constexpr int64_t kNumbers = int64_t{kMaxObjectNumber} + 1;
  // Without /Size (some writers leave it out) the stream lists the numbers
  // its /Index names, or, without one either, as many as its rows.
  const int32_t size = fpDictIntOr(dict, "Size", -1);
  layout->size = size < 0 ? kNumbers : std::min<int64_t>(size, kNumbers);
  if (layout->length == 0) return false;
  FPArray* index = fpDictFindArray(dict, "Index");
  if (!index) {
    layout->ranges.emplace_back(0, layout->size);
    return true;
  }
  if (fpArrayCount(index) % 2 != 0) return false;
  int64_t named = 0;
  for (int32_t k = 0; k + 1 < fpArrayCount(index); k += 2) {
    const FPObj* first = fpArrayGetObj(index, k);
    const FPObj* count = fpArrayGetObj(index, k + 1);
    if (!first || !count || first->type != kObjInt || count->type != kObjInt || first->v.integer < 0 ||
        count->v.integer < 0)
      return false;
    layout->ranges.emplace_back(first->v.integer, count->v.integer);
    named = std::max(named, int64_t{first->v.integer} + count->v.integer);
  }
  if (size < 0) layout->size = std::min(named, kNumbers);
  return true;
}

// Fills `count` bytes; false when the data ends first.
bool readRow(FPStream* stream, uint8_t* row, int count) {
  for (int done = 0; done < count;) {
    const long got = fpStreamRead(stream, row + done, count - done);
    if (got <= 0) return false;
    done += static_cast<int>(got);
  }
  return true;
}

uint64_t field(const uint8_t* bytes, int width) {
  uint64_t value = 0;
  for (int k = 0; k < width; ++k) value = value << 8 | bytes[k];
  return value;
}

// The entry of one row; a type this reader does not know reads as free.
FPXrefEntry entryOf(int32_t number, const RowLayout& layout, const uint8_t* row) {
  const uint64_t type = layout.widths[0] ? field(row, layout.widths[0]) : kFileEntry;
  const uint64_t second = field(row + layout.widths[0], layout.widths[1]);
  const uint64_t third = field(row + layout.widths[0] + layout.widths[1], layout.widths[2]);
  const auto generation = static_cast<uint16_t>(std::min<uint64_t>(third, kGenerationMax));
  if (type == kFileEntry && second <= static_cast<uint64_t>(LONG_MAX))
    return xrefMakeEntry(number, generation, 1, static_cast<long>(second));
  if (type == kStreamedEntry && second > 0 && second <= static_cast<uint64_t>(kMaxObjectNumber) &&
      third <= static_cast<uint64_t>(INT32_MAX)) {
    FPXrefEntry entry = xrefMakeEntry(number, 0, 1, static_cast<long>(third));
    entry.stream = static_cast<int32_t>(second);
    return entry;
  }
  return xrefMakeEntry(number, type == kFreeEntry ? generation : 0, 0, 0);
}

// Reads the rows, range by range. Numbers past /Size are no entries; rows
// past twice /Size are not read (a list that long overlaps itself or lies).
// Data that ends early lists fewer objects. False when the data does not
// decode.
bool readRows(FPStream* stream, const RowLayout& layout, std::vector<FPXrefEntry>* entries) {
  trvClearError();
  if (fpStreamReset(stream) != 0) return false;
  const int64_t rowLimit = 2 * layout.size + 16;
  int64_t rows = 0;
  uint8_t row[3 * kMaxFieldWidth];
  bool more = true;
  for (const auto& [first, count] : layout.ranges) {
    for (int64_t j = 0; more && j < count && rows < rowLimit; ++j, ++rows) {
      more = readRow(stream, row, layout.length);
      const int64_t number = first + j;
      if (more && number < layout.size) entries->push_back(entryOf(static_cast<int32_t>(number), layout, row));
    }
  }
  fpStreamClose(stream);
  const bool decoded = trvGetError() == 0;
  trvClearError();
  return decoded;
}

}  // namespace

int xrefReadStream(FPDoc* doc, long offset, XrefStreamRead* read) {
  FPStream* stream = loadStreamAt(doc, doc->headerOffset + offset, &read->number);
  if (!stream) {
    const int rc = trvGetError();
    trvClearError();
    return rc == kErrOutOfMemory ? rc : 0;
  }
  read->dict = stream->dict;
  RowLayout layout;
  int rc = 0;
  try {
    if (readLayout(stream->dict, &layout)) read->entriesRead = readRows(stream, layout, &read->entries);
  } catch (const std::bad_alloc&) {
    rc = trvSetError(kErrOutOfMemory, "XRef entries");
  }
  // The stream was read for the directory: it stays out of the loaded
  // objects, where it would stand for whatever a newer section gives its
  // number (its dictionary stays, as the trailer may be it).
  fpDocUnloadObj(doc, stream->dict->ownKey);
  return rc;
}
