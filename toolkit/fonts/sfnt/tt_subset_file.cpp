// The TrueType subset file: the builders run in order, the table directory
// with its checksums, head's checkSumAdjustment, and the file on disk.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "fonts/sfnt/tt_search_fields.h"
#include "fonts/sfnt/tt_subset.h"
#include "fonts/sfnt/tt_subset_internal.h"

namespace {

// The order must follow FontFileSlot, which indexes this array. Tags are filled to four characters
// with spaces because ttWriteDirectory copies and compares exactly four bytes. The directory slot
// has no tag, as it does not list itself.
const char* const kSlotTags[kFontFileSlots] = {"",     "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                               "hmtx", "loca", "maxp", "name", "OS/2", "post", "prep"};
constexpr uint32_t kCheckSumMagic = 0xB1B0AFBA;
constexpr uint32_t kAdjustmentOffset = 8;  // within head

// Rounds up to a multiple of 4: 54 gives 56, and 56 stays 56.
uint32_t padded(std::size_t length) { return static_cast<uint32_t>((length + 3) & ~std::size_t{3}); }

// The tables copied as the source has them; a table it lacks stays out.
int copyKept(const SubsetWork* work, FontFileSlot slot, FontFileData* file) {
  // A table the source lacks leaves its slot empty, and ttWriteDirectory skips empty slots.
  const int rc = ttCopyTable(&work->source->tt, kSlotTags[slot], &file->table[slot]);
  return rc == kErrDoesNotExist ? 0 : rc;
}

// The directory comes last because it records the length and checksum of each filled slot. Apart
// from head's adjustment field, bytes changed after it would no longer match.
int buildTables(SubsetWork* work, FontFileData* file) {
  using Builder = int (*)(SubsetWork*, FontFileData*);
  static const Builder kFirst[] = {ttWriteCmap, ttWriteLoca, ttWriteGlyf, ttWriteHmtx, ttWritePost};
  for (Builder build : kFirst)
    if (int rc = build(work, file)) return rc;
  for (FontFileSlot slot : {kSlotCvt, kSlotFpgm}) copyKept(work, slot, file);
  if (int rc = ttWriteHhea(work, file)) return rc;
  if (int rc = ttWriteMaxp(work, file)) return rc;
  copyKept(work, kSlotOS2, file);
  if (int rc = ttWriteHead(work, file)) return rc;
  for (FontFileSlot slot : {kSlotName, kSlotPrep}) copyKept(work, slot, file);
  return ttWriteDirectory(file);
}

// Gathers the glyphs into the copy and writes the file; the copy owns its
// new maps once fpLoadSubSetFontCmapTable has made them.
int buildSubset(SubsetWork* work, const uint16_t* chars, int32_t count, const char* path, bool* ownsMaps) {
  int32_t glyphCount = 0;
  // Gathering comes first: it looks characters up through the copy, which still shares the
  // source's character map. The next step replaces that map and sizes its arrays by the gathered
  // glyphs.
  if (int rc = fpLoadSubSettedFontCharStrings(work, chars, count, &glyphCount)) return rc;
  // A failure here has replaced nothing in the copy, so `*ownsMaps` stays false.
  if (int rc = fpLoadSubSetFontCmapTable(work)) return rc;
  *ownsMaps = true;
  FontFileData* file = fpFontFileDataCreate();
  if (!file) return kErrOutOfMemory;
  int rc = buildTables(work, file);
  if (rc == 0) rc = ttWriteFontFile(file, path);
  fpFontFileDataFree(file);
  return rc;
}

int checkArguments(const RawFont* raw, const uint16_t* chars, int32_t count) {
  if (!raw) return trvSetError(kErrSubsetInput, "NULL raw font pointer");
  if (!chars) return trvSetError(kErrSubsetInput, "NULL char string pointer");
  if (count < 1 || count > kSubsetMaxChars) return trvSetError(kErrOutOfRange, "Cannot subset %d characters", count);
  if (raw->kind != kRawFontTrueType && raw->kind != kRawFontCIDTrueType)
    return trvSetError(kErrUnexpectedFormat, "Font program is not TrueType");
  return 0;
}

}  // namespace

void ttPut16(std::string* out, uint32_t value) {
  out->push_back(static_cast<char>(value >> 8 & 0xFF));
  out->push_back(static_cast<char>(value & 0xFF));
}

void ttPut32(std::string* out, uint32_t value) {
  ttPut16(out, value >> 16);
  ttPut16(out, value & 0xFFFF);
}

// With 10 items of 16 bytes, `power` reaches 8 and `log2` 3, giving 128, 3 and 32. A count of 0
// would make the last subtraction wrap.
void ttSearchFields(uint32_t count, uint32_t unitSize, uint16_t fields[3]) {
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log2;
  }
  fields[0] = static_cast<uint16_t>(unitSize * power);
  fields[1] = static_cast<uint16_t>(log2);
  fields[2] = static_cast<uint16_t>(unitSize * count - unitSize * power);
}

uint32_t ttChecksum(const std::string& bytes) {
  uint32_t sum = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    uint32_t word = 0;
    // Bytes past the end count as zeros, so the sum equals that of the padded table in the file:
    // 01 02 03 alone adds 0x01020300. The cast to uint8_t keeps bytes above 0x7F from spreading
    // sign bits into the word.
    for (std::size_t k = 0; k < 4; ++k)
      word = word << 8 | (at + k < bytes.size() ? static_cast<uint8_t>(bytes[at + k]) : 0u);
    sum += word;
  }
  return sum;
}

int ttWriteDirectory(FontFileData* file) {
  struct Entry {
    const char* tag;
    uint32_t checksum, offset, length;
  };
  std::vector<Entry> entries;
  for (int slot = kSlotCmap; slot < kFontFileSlots; ++slot)
    if (!file->table[slot].empty()) entries.push_back({kSlotTags[slot], ttChecksum(file->table[slot]), 0, 0});
  const auto n = static_cast<uint32_t>(entries.size());
  // The directory takes 12 bytes and 16 more for each table: with 10 tables the first one starts
  // at 172.
  uint32_t offset = 12 + 16 * n;
  // Offsets follow the slot order in which ttFontFileBytes lays out the data, and `k` counts
  // filled slots as the loop above did. This must precede the sort, which breaks the match between
  // entries and slots: "OS/2" moves ahead of "cmap" while its data stays behind.
  for (int slot = kSlotCmap, k = 0; slot < kFontFileSlots; ++slot) {
    if (file->table[slot].empty()) continue;
    entries[k].offset = offset;
    entries[k++].length = static_cast<uint32_t>(file->table[slot].size());
    offset += padded(file->table[slot].size());
  }
  // Readers may search the directory by halves: it is sorted by tag.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return std::memcmp(a.tag, b.tag, 4) < 0; });
  uint16_t search[3];
  ttSearchFields(n, 16, search);
  std::string& out = file->table[kSlotDirectory];
  out.clear();
  ttPut32(&out, 0x00010000);
  ttPut16(&out, n);
  for (uint16_t field : search) ttPut16(&out, field);
  for (const Entry& entry : entries) {
    out.append(entry.tag, 4);
    ttPut32(&out, entry.checksum);
    ttPut32(&out, entry.offset);
    ttPut32(&out, entry.length);
  }
  // The directory must already be in its slot, since the adjustment covers its bytes too.
  return ttSetCheckSumAdjustment(file);
}

int ttSetCheckSumAdjustment(FontFileData* file) {
  std::string& head = file->table[kSlotHead];
  if (head.size() < kAdjustmentOffset + 4) return trvSetError(kErrTypeCheck, "head table buffer not allocated");
  // The subtraction wraps modulo 2^32. The field is one aligned word of the file, so the finished
  // file sums to the magic number provided the field held zero beforehand. A sum of 0x10000000
  // gives 0xA1B0AFBA.
  const uint32_t adjustment = kCheckSumMagic - ttChecksum(ttFontFileBytes(file));
  for (int k = 0; k < 4; ++k) head[kAdjustmentOffset + k] = static_cast<char>(adjustment >> (24 - 8 * k) & 0xFF);
  return 0;
}

std::string ttFontFileBytes(const FontFileData* file) {
  std::string bytes;
  for (const std::string& table : file->table) {
    bytes += table;
    bytes.resize(bytes.size() + (padded(table.size()) - table.size()), '\0');
  }
  return bytes;
}

int ttWriteFontFile(const FontFileData* file, const char* path) {
  const std::string bytes = ttFontFileBytes(file);
  FILE* out = trvFopen(path, "wb");
  if (!out) return trvGetError();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The stream is closed even after a short write, and the result of closing counts because
  // buffered bytes may reach the disk only then.
  if (trvFclose(out) != 0 || !written) return trvSetError(kErrWriteFailed, "Write failed: '%s'", path);
  return 0;
}

FontFileData* fpFontFileDataCreate() {
  auto* file = new (std::nothrow) FontFileData();
  if (!file) trvSetError(kErrOutOfMemory, "fpFontFileDataCreate");
  return file;
}

void fpFontFileDataFree(FontFileData* file) { delete file; }

RawFont* fpFontLoadSubSetRf(RawFont* raw, FPFont* font, const uint16_t* chars, int32_t count, const char* path,
                            uint32_t* largestKey) {
  if (checkArguments(raw, chars, count) != 0) return nullptr;
  // The struct is copied shallowly: its pointers are the source's arrays until
  // fpLoadSubSetFontCmapTable puts new ones in.
  auto* copy = static_cast<RawFont*>(trvMalloc(sizeof(RawFont), "fpFontLoadSubSetRf rawFont"));
  if (!copy) return nullptr;
  *copy = *raw;
  copy->checkedFace = nullptr;  // the original's to close
  bool ownsMaps = false;
  int rc;
  try {
    SubsetWork work{copy, raw, font, {}, {}, {}, 0, 0};
    rc = buildSubset(&work, chars, count, path, &ownsMaps);
    if (rc == 0) *largestKey = work.largestKey;
  } catch (const std::bad_alloc&) {
    rc = trvSetError(kErrOutOfMemory, "%s", "fpLoadSubSettedFontCharStrings");
  }
  if (rc == 0) return copy;
  // Until the maps are replaced, the copy's locations, code table and metrics are the source's.
  // Freeing them would leave `raw` with dangling pointers, so only the struct goes.
  if (ownsMaps) fpFontFreeSubSetRf(copy);
  else std::free(copy);
  return nullptr;
}

void fpFontFreeSubSetRf(RawFont* copy) {
  if (!copy) return;
  std::free(copy->tt.locations);
  std::free(copy->tt.codeTable);
  std::free(copy->tt.metrics);
  std::free(copy);
}
