// The subset's new numbering: the location table, the code table from
// characters to new glyphs, the metrics, and the cmap table made from them.
#include <algorithm>
#include <cstdlib>

#include "core/base/error_status.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/sfnt/tt_bytes_internal.h"
#include "fonts/sfnt/tt_search_fields.h"
#include "fonts/sfnt/tt_subset_internal.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

constexpr int32_t kMinCodeTable = 256;
// Format 4 codes stop short of 0xFFFF, which its closing segment holds.
constexpr uint32_t kLastFormat4Code = 0xFFFE;
// Three 16-bit fields, then one glyph byte for each of the 256 codes.
constexpr uint32_t kFormat0Length = 262;

// Releases what the copy shared with the source and numbered by the
// source's glyphs, so that the copy reads only as the subset.
void forgetSourceNumbering(TTTables* tt) {
  // The pointers are dropped without freeing, because the arrays belong to the source.
  tt->fileLocations = nullptr;
  tt->glyphOffsets = nullptr;
  tt->glyphOffsetCount = 0;
  tt->glyphCache = nullptr;
  tt->glyphCacheCount = 0;
  tt->glyphNames = nullptr;
  tt->segmentCount = tt->segmentsRead = tt->rangeOffsetCount = 0;
  tt->endCodes = nullptr;
  tt->deltas = nullptr;
  tt->startCodes = nullptr;
  tt->rangeOffsets = nullptr;
  tt->coveredCodes = nullptr;
  tt->coveredCodeCount = 0;
  tt->mappable = nullptr;
  tt->mappableCount = 0;
  tt->cmapFormat = 0;
  // Platform 3 with encoding 1 is the Unicode subtable that ttWriteCmap writes.
  tt->platform = 3;
  tt->encoding = 1;
}

// The glyph of the Macintosh character `code` in the code table: the
// (1,0) subtable holds Mac Roman codes, the code table Unicode values.
uint8_t macGlyph(const TTTables& tt, int code) {
  // Codes below 128 equal their Unicode values. The others go by glyph: 0x8E is eacute, U+00E9, so
  // entry 233 is read. 0xA5 is the bullet, U+2022, which lies past a 256-entry table and gives
  // glyph 0.
  const uint32_t unicode = code < 128 ? static_cast<uint32_t>(code)
                                      : fpGlyphUnicode(fpEncodingGlyphIndex(code, kEncodingMacRoman));
  const uint16_t glyph = unicode < static_cast<uint32_t>(tt.codeTableSize) ? tt.codeTable[unicode] : 0;
  return static_cast<uint8_t>(glyph);
}

}  // namespace

int fpLoadSubSetFontCmapTable(SubsetWork* work) {
  TTTables& tt = work->copy->tt;
  const auto count = static_cast<int32_t>(work->glyphs.size());
  // The largest character must be a valid index: 0x2022 needs 8227 entries, while ASCII text gets
  // 256.
  const int32_t tableSize = std::max<int32_t>(kMinCodeTable, work->largestChar + 1);
  // All three arrays are made before the copy is touched, so a failure leaves it as it was.
  // Location 0 and the codes of unlisted characters are not assigned below and rely on zeroed
  // memory.
  auto* locations = static_cast<int32_t*>(ttCalloc(static_cast<std::size_t>(count) + 1, sizeof(int32_t),
                                                   "fpLoadSubSetFontCmapTable locaTable"));
  auto* codes = static_cast<uint16_t*>(ttCalloc(static_cast<std::size_t>(tableSize), sizeof(uint16_t),
                                                "fpLoadSubSetFontCmapTable cmap Table"));
  auto* metrics = static_cast<TTMetric*>(ttCalloc(static_cast<std::size_t>(count), sizeof(TTMetric), "long Metric new table"));
  if (!locations || !codes || !metrics) {
    std::free(locations);
    std::free(codes);
    std::free(metrics);
    return kErrOutOfMemory;
  }
  for (int32_t k = 0; k < count; ++k) {
    // Data sizes 20, 0 and 36 give locations 0, 20, 20 and 56. An empty glyph shows as two equal
    // neighbours, and the extra entry ends the last glyph.
    locations[k + 1] = locations[k] + static_cast<int32_t>(work->glyphs[k].data.size());
    metrics[k] = work->glyphs[k].metric;
  }
  // This needs the sorted records, whose places are the new indices. Each glyph in charGlyphs was
  // gathered, so the search does not return -1. Characters that share a glyph get the same index.
  for (std::size_t k = 0; k < work->chars.size(); ++k)
    codes[work->chars[k]] = static_cast<uint16_t>(subsetNewIndex(work, work->charGlyphs[k]));
  forgetSourceNumbering(&tt);
  work->copy->unicodeByGlyph = nullptr;
  tt.glyphCount = count;
  tt.locations = locations;
  tt.codeTable = codes;
  tt.codeTableSize = tableSize;
  tt.metrics = metrics;
  return 0;
}

// A segment is a run where code and glyph rise together, so one delta serves it. Codes 65 to 67
// with glyphs 1 to 3 and code 70 with glyph 4 give 65-67 with delta 0xFFC0 and 70-70 with delta
// 0xFFBE. With the closing segment that makes 3 segments and 40 bytes.
Format4Table fpFontFileWriteFormat4Table(const uint16_t* codeTable, int32_t tableSize, uint32_t largestKey) {
  Format4Table table{0, {}, {}, {}, 0};
  const uint32_t last = std::min({largestKey, kLastFormat4Code, static_cast<uint32_t>(tableSize - 1)});
  for (uint32_t code = 0; code <= last; ++code) {
    const uint16_t glyph = codeTable[code];
    // A code without a glyph stays outside the segments, which readers take as glyph 0.
    if (glyph == 0) continue;
    uint32_t end = code;
    while (end < last && codeTable[end + 1] != 0 && codeTable[end + 1] == glyph + (end + 1 - code)) ++end;
    table.startCodes.push_back(static_cast<uint16_t>(code));
    table.endCodes.push_back(static_cast<uint16_t>(end));
    table.deltas.push_back(static_cast<uint16_t>((glyph - code) & 0xFFFF));
    code = end;
  }
  // The closing segment maps 0xFFFF to glyph 0, as the format asks.
  table.startCodes.push_back(0xFFFF);
  table.endCodes.push_back(0xFFFF);
  // 0xFFFF plus 1 wraps to 0 in 16 bits.
  table.deltas.push_back(1);
  table.segmentCount = static_cast<uint16_t>(table.startCodes.size());
  // Seven leading fields and the pad take 16 bytes, and each segment has 2 bytes in each of four
  // arrays.
  table.length = 16 + 8u * table.segmentCount;
  return table;
}

void ttWriteFormat4Subtable(std::string* out, const Format4Table& table) {
  uint16_t search[3];
  ttSearchFields(table.segmentCount, 2, search);
  ttPut16(out, 4);
  ttPut16(out, table.length);
  ttPut16(out, 0);  // language
  ttPut16(out, 2u * table.segmentCount);
  for (uint16_t field : search) ttPut16(out, field);
  for (uint16_t end : table.endCodes) ttPut16(out, end);
  ttPut16(out, 0);  // reservedPad
  for (uint16_t start : table.startCodes) ttPut16(out, start);
  for (uint16_t delta : table.deltas) ttPut16(out, delta);
  // A zero here means the glyph is simply the code plus the segment's delta.
  for (uint16_t k = 0; k < table.segmentCount; ++k) ttPut16(out, 0);  // idRangeOffset
}

int ttWriteCmap(SubsetWork* work, FontFileData* file) {
  const TTTables& tt = work->copy->tt;
  const Format4Table format4 = fpFontFileWriteFormat4Table(tt.codeTable, tt.codeTableSize, work->largestChar);
  std::string& out = file->table[kSlotCmap];
  // A byte of the Macintosh subtable holds only glyphs below 256.
  const bool withMac = work->largestChar < 256 && tt.glyphCount <= 256;
  ttPut16(&out, 0);
  ttPut16(&out, withMac ? 3 : 2);
  // The header takes 4 bytes and each record 8. With a format 4 length of 40 and the Macintosh
  // subtable, the offsets are 28, 68 and 330. The subtables below must be appended in this same
  // order, to a slot that starts empty.
  const uint32_t first = withMac ? 28 : 20;
  ttPut16(&out, 0);
  ttPut16(&out, 3);
  ttPut32(&out, first);
  if (withMac) {
    ttPut16(&out, 1);
    ttPut16(&out, 0);
    ttPut32(&out, first + format4.length);
  }
  ttPut16(&out, 3);
  ttPut16(&out, 1);
  ttPut32(&out, first + format4.length + (withMac ? kFormat0Length : 0));
  ttWriteFormat4Subtable(&out, format4);
  if (withMac) {
    ttPut16(&out, 0);
    ttPut16(&out, kFormat0Length);
    ttPut16(&out, 0);
    for (int code = 0; code < 256; ++code) out.push_back(static_cast<char>(macGlyph(tt, code)));
  }
  ttWriteFormat4Subtable(&out, format4);
  return 0;
}
