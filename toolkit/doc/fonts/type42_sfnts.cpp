// The sfnts array of a Type 42 font: a new table directory for the tables
// an interpreter needs, then those tables as they are, each beginning a
// string, the glyf table broken at glyph boundaries where it is longer
// than a string holds. The format lets no other table break, so a longer
// one (the hmtx of a font of many glyphs) goes whole: interpreters that
// take longer strings (Ghostscript does) draw the font, where a refused
// table would lose it everywhere.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "core/base/error_status.h"
#include "doc/fonts/ps_font_text.h"
#include "doc/fonts/type42_write.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_search_fields.h"

namespace {

const char* const kKeptTables[] = {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca",
                                   "maxp", "name", "post", "prep", "cmap", "vhea", "vmtx"};

bool kept(const char* tag) {
  for (const char* wanted : kKeptTables)
    if (std::memcmp(tag, wanted, 4) == 0) return true;
  return false;
}

void put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
  out->push_back(static_cast<uint8_t>(value & 0xFF));
}

void put32(std::vector<uint8_t>* out, uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

// The kept entries (the first of each tag), in the order of their data.
std::vector<TTTableEntry> keptEntries(const TTTableEntry* entries, int32_t count) {
  std::vector<TTTableEntry> chosen;
  for (int32_t k = 0; k < count; ++k) {
    const bool seen = std::any_of(chosen.begin(), chosen.end(),
                                  [&](const TTTableEntry& e) { return std::memcmp(e.tag, entries[k].tag, 4) == 0; });
    if (kept(entries[k].tag) && !seen) chosen.push_back(entries[k]);
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const TTTableEntry& a, const TTTableEntry& b) { return a.offset < b.offset; });
  return chosen;
}

// The first string: the offset table and the directory of the kept tables
// at their offsets in the sfnts data (each table after the one before it,
// padded to an even length), listed by tag as the format asks.
void outputTableDirectory(uint32_t version, const std::vector<TTTableEntry>& tables, std::string* text) {
  std::vector<TTTableEntry> directory = tables;
  const auto n = static_cast<uint32_t>(directory.size());
  uint32_t offset = 12 + 16 * n;
  for (TTTableEntry& entry : directory) {
    entry.offset = offset;
    offset += entry.length + (entry.length & 1);
  }
  std::sort(directory.begin(), directory.end(),
            [](const TTTableEntry& a, const TTTableEntry& b) { return std::memcmp(a.tag, b.tag, 4) < 0; });
  uint16_t search[3];
  ttSearchFields(n, 16, search);
  std::vector<uint8_t> bytes;
  put32(&bytes, version);
  put16(&bytes, n);
  for (uint16_t field : search) put16(&bytes, field);
  for (const TTTableEntry& entry : directory) {
    bytes.insert(bytes.end(), entry.tag, entry.tag + 4);
    put32(&bytes, entry.checksum);
    put32(&bytes, entry.offset);
    put32(&bytes, entry.length);
  }
  psAppendHexString(text, bytes.data(), bytes.size(), false);
}

// Where the glyf table may be broken: the start of each glyph, even (so
// every string keeps an even length), and the table's end.
std::vector<uint32_t> glyphBoundaries(const TTTables& tt, uint32_t length) {
  std::set<uint32_t> at = {length};
  for (int32_t k = 0; tt.fileLocations && k <= tt.glyphCount; ++k) {
    const int32_t location = tt.fileLocations[k];
    if (location > 0 && static_cast<uint32_t>(location) < length && location % 2 == 0)
      at.insert(static_cast<uint32_t>(location));
  }
  return {at.begin(), at.end()};
}

// The table's strings: one, or the glyf table in pieces of whole glyphs.
void t42WriteTableString(const RawFont* raw, const TTTableEntry& table, std::string* text) {
  const uint8_t* data = raw->programBytes + table.offset;
  const bool odd = table.length & 1;
  if (table.length + (odd ? 1 : 0) <= kSfntsStringMax || std::memcmp(table.tag, "glyf", 4) != 0) {
    psAppendHexString(text, data, table.length, odd);
    return;
  }
  const std::vector<uint32_t> boundaries = glyphBoundaries(raw->tt, table.length);
  uint32_t start = 0;
  while (start < table.length) {
    // The last boundary a string reaches from here; a glyph longer than a
    // string goes whole to its end.
    auto beyond = std::upper_bound(boundaries.begin(), boundaries.end(), start + kSfntsStringMax);
    const uint32_t end = *(beyond - 1) > start ? *(beyond - 1) : *beyond;
    // Strings start at even offsets, so a piece that ends the table has room for its pad.
    psAppendHexString(text, data + start, end - start, end == table.length && odd);
    start = end;
  }
}

}  // namespace

int t42WriteTables(const RawFont* raw, std::string* text) {
  TTTableEntry* entries = nullptr;
  int32_t count = 0;
  if (raw->programLength < 4 || fpTTReadOffsetTable(raw->programBytes, raw->programLength, &entries, &count) != 0)
    return trvGetError() ? trvGetError() : trvSetError(kErrParsing, "Cannot parse font file");
  const uint8_t* v = raw->programBytes;
  const uint32_t version = uint32_t{v[0]} << 24 | uint32_t{v[1]} << 16 | uint32_t{v[2]} << 8 | v[3];
  std::vector<TTTableEntry> tables;
  try {
    tables = keptEntries(entries, count);
  } catch (...) {
    std::free(entries);
    throw;
  }
  std::free(entries);
  outputTableDirectory(version, tables, text);
  for (const TTTableEntry& table : tables) t42WriteTableString(raw, table, text);
  return 0;
}
