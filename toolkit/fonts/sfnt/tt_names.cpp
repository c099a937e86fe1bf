// The name table of an installed font: its full, family and style names.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/text/utf8_codec.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/sfnt/tt_bytes_internal.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

struct NameRecord {
  uint16_t platform, encoding, language, nameId, length, offset;
};

// Keeps Windows records in US English (0x409), whatever their encoding, and Macintosh Roman ones
// in English. Since just ids 1, 2 and 4 get through, storeName can take its default case to mean
// 4.
bool wanted(const NameRecord& r) {
  bool language = (r.platform == 3 && r.language == 0x409) || (r.platform == 1 && r.encoding == 0 && r.language == 0);
  return language && (r.nameId == 1 || r.nameId == 2 || r.nameId == 4);
}

void appendUnit(std::string* out, char16_t unit) {
  char bytes[kUtf8MaxBytes];
  const char16_t* at = &unit;
  out->append(bytes, utf8EncodeNext(at, bytes));
}

// Windows names are UTF-16BE; Macintosh Roman names are 8-bit.
std::string decodeName(const NameRecord& r, const uint8_t* bytes) {
  std::string text;
  if (r.platform == 3) {
    std::u16string units;
    // The bound k + 1 drops an odd last byte: a length of 5 gives the units at 0 and 2.
    for (uint16_t k = 0; k + 1 < r.length; k += 2) units.push_back(static_cast<char16_t>(bytes[k] << 8 | bytes[k + 1]));
    units.push_back(u'\0');
    // A zero unit inside the name ends it here, so later text is lost.
    for (const char16_t* at = units.c_str(); *at;) {
      char out[kUtf8MaxBytes];
      text.append(out, utf8EncodeNext(at, out));
    }
    return text;
  }
  for (uint16_t k = 0; k < r.length; ++k) {
    int glyph = fpEncodingGlyphIndex(bytes[k], kEncodingMacRoman);
    // ASCII bytes stand for themselves; higher ones go through their glyph, as 0x8E gives U+00E9,
    // two bytes in UTF-8. Bytes without a character are left out.
    uint16_t unicode = bytes[k] < 0x80 ? bytes[k] : fpGlyphUnicode(glyph);
    if (unicode != kNoUnicode && unicode != 0) appendUnit(&text, static_cast<char16_t>(unicode));
  }
  return text;
}

// The copy is made before the old text is freed, so running out of memory leaves the slot as it
// was. The slot must hold null or a heap text.
int keep(char** slot, const std::string& text, bool replace) {
  if (*slot && !replace) return 0;
  char* copy = static_cast<char*>(trvMalloc(text.size() + 1, "Name Table Name String"));
  if (!copy) return kErrOutOfMemory;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  std::free(*slot);
  *slot = copy;
  return 0;
}

int storeName(const NameRecord& r, const std::string& text, TTFontNames* names) {
  switch (r.nameId) {
    case 1:
      return keep(&names->familyName, text, false);
    case 2:
      return keep(&names->styleName, text, false);
    default:
      // For family and style the first record wins; for the full name the longest in UTF-8 bytes
      // does. After a text of 5 bytes, one of 12 replaces it, and another of 12 does not.
      return keep(&names->fullName, text, !names->fullName || text.size() > std::strlen(names->fullName));
  }
}

// Finding no wanted record still gives 0 and leaves the slots as they were. Names stored before an
// error also stay in `names`, so the caller frees them in either case.
int ttReadNameTable(const TTTables* tt, TTFontNames* names) {
  const TTTableEntry* table = ttFindTable(tt, "name");
  if (!table) return trvSetError(kErrMissingKey, "Font has no name table");
  TTBytes in = ttTableOnlyReader(tt, table);
  uint16_t count = 0, stringOffset = 0;
  if (ttSkip(&in, 2) != 0 || ttReadU16(&in, &count) != 0 || ttReadU16(&in, &stringOffset) != 0)
    return trvSetError(kErrParsing, "Cannot parse font file");
  for (uint16_t k = 0; k < count; ++k) {
    NameRecord r = {};
    uint16_t* fields[] = {&r.platform, &r.encoding, &r.language, &r.nameId, &r.length, &r.offset};
    // All six fields are read before a record is judged, which leaves the reader at the next
    // record even when this one is skipped.
    for (uint16_t* field : fields)
      if (ttReadU16(&in, field) != 0) return trvSetError(kErrParsing, "Cannot parse font file");
    if (!wanted(r)) continue;
    // The string must lie inside the table.
    uint32_t at = uint32_t{stringOffset} + r.offset;
    // Testing `at` first keeps the subtraction from wrapping. In a table of 100 bytes, a string at
    // 90 may have 10 bytes; with 11 it is skipped and the other records still count.
    if (at > table->length || r.length > table->length - at) continue;
    if (int rc = storeName(r, decodeName(r, tt->data + table->offset + at), names)) return rc;
  }
  return 0;
}

constexpr uint32_t kOffsetTableSize = 12;
constexpr uint32_t kDirectoryEntrySize = 16;

// The name table of a font file, read alone: the offset table and the
// directory first, then the table they place (an installed font may be
// many megabytes; its names are a few hundred bytes).
class NameTableFile {
 public:
  // Filled by read; its size is what the file really gave, which may be less than the directory's
  // length.
  std::vector<uint8_t> table;

  ~NameTableFile() {
    if (file_) std::fclose(file_);
  }

  // 0, or error 5 for a file that cannot be opened, 36 for one whose
  // directory is cut short, 34 without a name table, or 4.
  int read(const char* path) {
    file_ = path ? std::fopen(path, "rb") : nullptr;
    if (!file_) return trvSetError(kErrOpenFailed, "'%s': %s", path ? path : "", std::strerror(errno));
    std::vector<uint8_t> head(kOffsetTableSize);
    TTBytes in = ttBytes(head.data(), kOffsetTableSize);
    uint16_t tables = 0;
    // `in` already points into `head`, so readAt must fill that buffer before the fields are
    // parsed, and the vector must not be resized in between.
    if (readAt(0, &head) < head.size() || ttSkip(&in, 4) != 0 || ttReadU16(&in, &tables) != 0)
      return trvSetError(kErrParsing, "Cannot parse font file");
    // The count has 16 bits, which holds this block under 1 MB.
    std::vector<uint8_t> directory(std::size_t{kDirectoryEntrySize} * tables);
    if (readAt(kOffsetTableSize, &directory) < directory.size())
      return trvSetError(kErrParsing, "Cannot parse font file");
    for (std::size_t at = 0; at < directory.size(); at += kDirectoryEntrySize) {
      if (std::memcmp(directory.data() + at, "name", 4) != 0) continue;
      // Skips the entry's tag and checksum, leaving its offset and length.
      TTBytes entry = ttBytes(directory.data() + at + 8, 8);
      int failed = 0;
      // Read in a statement of its own because the order in which call arguments are evaluated is
      // not fixed, and the offset comes before the length.
      const uint32_t offset = ttReadU32(&entry, &failed);
      return readTable(offset, ttReadU32(&entry, &failed));
    }
    return trvSetError(kErrMissingKey, "Font has no name table");
  }

 private:
  // Reads into `bytes` from `offset` what the file holds of them (each
  // byte a unit of work); their number.
  std::size_t readAt(uint32_t offset, std::vector<uint8_t>* bytes) {
    std::size_t got = 0;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0)
      got = std::fread(bytes->data(), 1, bytes->size(), file_);
    trvWorkAdd(got);
    return got;
  }

  // A table cut off by the end of the file keeps what the file holds.
  int readTable(uint32_t offset, uint32_t length) {
    long size = -1;
    if (std::fseek(file_, 0, SEEK_END) == 0) size = std::ftell(file_);
    if (size < 0) return trvSetError(kErrParsing, "Cannot parse font file");
    const long room = static_cast<long>(offset) < size ? size - static_cast<long>(offset) : 0;
    // With a file of 1000 bytes, an entry at 900 with length 500 asks for just 100, so a damaged
    // length does not set the size of the allocation.
    length = static_cast<uint32_t>(std::min<long>(room, length));
    try {
      table.resize(length);
    } catch (const std::bad_alloc&) {
      return trvSetError(kErrOutOfMemory, "Name Table");
    }
    table.resize(readAt(offset, &table));
    return 0;
  }

  std::FILE* file_ = nullptr;
};

}  // namespace

// Only the data and directory fields of `tt` are set, which is all the name reader uses here. The
// names are copies, so `bytes` need not outlive the call.
int fpTTReadFontNames(const uint8_t* bytes, uint32_t size, TTFontNames* names) {
  TTTables tt = {};
  tt.data = bytes;
  tt.dataSize = size;
  if (int rc = fpTTReadOffsetTable(bytes, size, &tt.tables, &tt.tableCount)) return rc;
  int rc = ttReadNameTable(&tt, names);
  std::free(tt.tables);
  return rc;
}

int fpTTReadFontFileNames(const char* path, TTFontNames* names) {
  NameTableFile file;
  if (int rc = file.read(path)) return rc;
  // A directory of one entry, at offset 0 because the buffer holds the table alone. It lives on
  // the stack and must not be freed, unlike the array in fpTTReadFontNames.
  TTTableEntry entry = {"name", 0, 0, static_cast<uint32_t>(file.table.size())};
  TTTables tt = {};
  tt.data = file.table.data();
  tt.dataSize = entry.length;
  tt.tables = &entry;
  tt.tableCount = 1;
  return ttReadNameTable(&tt, names);
}

// Slots that were not filled are null, which free accepts, so this also serves after a failed
// read.
void fpTTFreeFontNames(TTFontNames* names) {
  std::free(names->fullName);
  std::free(names->familyName);
  std::free(names->styleName);
  *names = TTFontNames{};
}
