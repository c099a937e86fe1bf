// The tables of a TrueType subset: glyph data, locations and metrics made
// from the glyph records, the source's header tables copied with their
// counts changed, and the tables the subset keeps as they are.
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_subset_internal.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// Short locations hold offsets / 2 in 16 bits.
constexpr int32_t kShortLocaLimit = 0xFFFF * 2;
constexpr uint32_t kPostHeaderSize = 32;
constexpr uint32_t kPostFormat3 = 0x00030000;

int missingTable(const char* tag) {
  return trvSetError(kErrTypeCheck, "Required table not in truetype font ('%s')", tag);
}

// The source's table `tag` when it holds at least `size` bytes.
int copyRequired(const SubsetWork* work, const char* tag, uint32_t size, std::string* out) {
  if (ttCopyTable(&work->source->tt, tag, out) != 0 || out->size() < size) return missingTable(tag);
  return 0;
}

void set16(std::string* table, uint32_t at, uint32_t value) {
  (*table)[at] = static_cast<char>(value >> 8 & 0xFF);
  (*table)[at + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

int ttCopyTable(const TTTables* tt, const char* tag, std::string* out) {
  const TTTableEntry* entry = ttFindTable(tt, tag);
  if (!entry) return kErrDoesNotExist;
  // The reader cut every entry to lie inside the program.
  out->assign(reinterpret_cast<const char*>(tt->data + entry->offset), entry->length);
  return 0;
}

int ttWriteLoca(SubsetWork* work, FontFileData* file) {
  const TTTables& tt = work->copy->tt;
  std::string& out = file->table[kSlotLoca];
  const bool longFormat = work->source->tt.locationFormat != 0;
  if (!longFormat && tt.locations[tt.glyphCount] > kShortLocaLimit)
    return trvSetError(kErrOutOfRange, "Subset glyph data too large for short locations");
  for (int32_t k = 0; k <= tt.glyphCount; ++k) {
    const auto offset = static_cast<uint32_t>(tt.locations[k]);
    if (longFormat) ttPut32(&out, offset);
    else ttPut16(&out, offset / 2);
  }
  return 0;
}

int ttWriteGlyf(SubsetWork* work, FontFileData* file) {
  std::string& out = file->table[kSlotGlyf];
  for (const GlyphSubsetData& record : work->glyphs) out += record.data;
  return 0;
}

int ttWriteHmtx(SubsetWork* work, FontFileData* file) {
  std::string& out = file->table[kSlotHmtx];
  for (const GlyphSubsetData& record : work->glyphs) {
    ttPut16(&out, record.advance);
    ttPut16(&out, static_cast<uint16_t>(record.sideBearing));
  }
  return 0;
}

int ttWritePost(SubsetWork* work, FontFileData* file) {
  std::string& out = file->table[kSlotPost];
  if (int rc = copyRequired(work, "post", kPostHeaderSize, &out)) return rc;
  out.resize(kPostHeaderSize);
  set16(&out, 0, kPostFormat3 >> 16);
  set16(&out, 2, 0);
  return 0;
}

int ttWriteHhea(SubsetWork* work, FontFileData* file) {
  std::string& out = file->table[kSlotHhea];
  if (int rc = copyRequired(work, "hhea", 36, &out)) return rc;
  set16(&out, 34, static_cast<uint32_t>(work->copy->tt.glyphCount));  // numberOfHMetrics
  return 0;
}

int ttWriteMaxp(SubsetWork* work, FontFileData* file) {
  std::string& out = file->table[kSlotMaxp];
  if (int rc = copyRequired(work, "maxp", 6, &out)) return rc;
  set16(&out, 4, static_cast<uint32_t>(work->copy->tt.glyphCount));  // numGlyphs
  return 0;
}

int ttWriteHead(SubsetWork* work, FontFileData* file) {
  std::string& out = file->table[kSlotHead];
  if (int rc = copyRequired(work, "head", 54, &out)) return rc;
  set16(&out, 8, 0);  // checkSumAdjustment, set once the directory is made
  set16(&out, 10, 0);
  return 0;
}
