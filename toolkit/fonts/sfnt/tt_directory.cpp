// The offset table and table directory of a TrueType program.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_bytes_internal.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// One directory entry; the failing field's number (1 to 4) in the error.
int readEntry(TTBytes* in, TTTableEntry* entry) {
  // The k-th number after the tag reports entry k + 1, so an offset that cannot be read gives the
  // text ending in 3.
  static const char* const kTexts[] = {"Cannot parse font file1", "Cannot parse font file2",
                                       "Cannot parse font file3", "Cannot parse font file4"};
  if (ttRemaining(in) < 4) return trvSetError(kErrParsing, "%s", kTexts[0]);
  std::memcpy(entry->tag, in->data + in->pos, 4);
  entry->tag[4] = '\0';
  in->pos += 4;
  uint32_t* fields[] = {&entry->checksum, &entry->offset, &entry->length};
  for (int k = 0; k < 3; ++k) {
    int failed = 0;
    *fields[k] = ttReadU32(in, &failed);
    if (failed) return trvSetError(kErrParsing, "%s", kTexts[k + 1]);
  }
  // A table cut off by the end of the program keeps what the program holds.
  if (entry->offset > in->size) entry->offset = entry->length = 0;
  // The subtraction cannot wrap, because the line above has already brought the offset within the
  // program. In a program of 1000 bytes, offset 900 with length 300 keeps length 100.
  if (entry->length > in->size - entry->offset) entry->length = in->size - entry->offset;
  return 0;
}

}  // namespace

// On success the caller owns the array; on failure it gets null and a count of 0. A directory with
// no entries also returns 0 with null, so callers must look at the count as well as the result.
int fpTTReadOffsetTable(const uint8_t* bytes, uint32_t size, TTTableEntry** tables, int32_t* count) {
  *tables = nullptr;
  *count = 0;
  TTBytes in = ttBytes(bytes, size);
  uint16_t numTables = 0;
  // Only the table count matters here; the skipped bytes are the version before it and the three
  // binary search hints after it.
  if (ttSkip(&in, 4) != 0 || ttReadU16(&in, &numTables) != 0 || ttSkip(&in, 6) != 0)
    return trvSetError(kErrParsing, "Cannot parse font file");
  if (numTables == 0) return 0;  // nothing to read: the caller may try a substitute
  auto* entries = static_cast<TTTableEntry*>(trvMalloc(sizeof(TTTableEntry) * numTables, "offset table"));
  if (!entries) return kErrOutOfMemory;
  for (int k = 0; k < numTables; ++k) {
    if (int rc = readEntry(&in, &entries[k])) {
      std::free(entries);
      return rc;
    }
  }
  trvClearError();
  *tables = entries;
  *count = numTables;
  return 0;
}

void* ttCalloc(std::size_t count, std::size_t size, const char* tag) {
  // Dividing first catches a product that would wrap to a small block; the test for size 0 keeps
  // the division valid.
  if (size != 0 && count > SIZE_MAX / size) {
    trvSetError(kErrOutOfMemory, "%s", tag);
    return nullptr;
  }
  void* block = trvMalloc(count * size, tag);
  if (block) std::memset(block, 0, count * size);
  return block;
}

// Compares exactly four bytes, and the first entry wins when a tag occurs twice. The result points
// into tt->tables and lives no longer than that array.
const TTTableEntry* ttFindTable(const TTTables* tt, const char* tag) {
  for (int32_t k = 0; k < tt->tableCount; ++k)
    if (std::memcmp(tt->tables[k].tag, tag, 4) == 0) return &tt->tables[k];
  return nullptr;
}

// Positions count from the start of the program, and the limit is the program's end, so reads may
// run on past the table itself.
TTBytes ttTableReader(const TTTables* tt, const TTTableEntry* table) {
  TTBytes in = ttBytes(tt->data, tt->dataSize);
  in.pos = table->offset;
  return in;
}

TTBytes ttTableOnlyReader(const TTTables* tt, const TTTableEntry* table) {
  TTBytes in = ttTableReader(tt, table);
  // The end is a position in the program, not a length. readEntry has limited offset and length,
  // so the sum stays within the program.
  in.size = table->offset + table->length;
  return in;
}
