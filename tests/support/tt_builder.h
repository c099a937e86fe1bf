#pragma once
// Hand-made TrueType programs for tests: tables as byte strings, assembled
// with a correct directory, plus the usual tables built from a few values.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace folvo::test {

// Big-endian pieces.
inline std::string u16(unsigned value) { return {char(value >> 8 & 0xFF), char(value & 0xFF)}; }
inline std::string u32(uint32_t value) { return u16(value >> 16) + u16(value & 0xFFFF); }

class TTBuilder {
 public:
  // Adds a table; tags may repeat (each gets its own directory entry, in order).
  TTBuilder& table(const std::string& tag, const std::string& bytes) {
    tables_.emplace_back(tag, bytes);
    return *this;
  }
  // The program: sfnt version, offset table, directory, tables (4-aligned).
  std::string build() const {
    std::string out = u32(0x00010000) + u16(tables_.size()) + u16(0) + u16(0) + u16(0);
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables_.size());
    std::string data;
    for (const auto& [tag, bytes] : tables_) {
      out += tag + u32(0) + u32(offset + static_cast<uint32_t>(data.size())) + u32(bytes.size());
      data += bytes;
      while (data.size() % 4) data += '\0';
    }
    return out + data;
  }

 private:
  std::vector<std::pair<std::string, std::string>> tables_;
};

// head with `unitsPerEm`, the box and the location format.
inline std::string headTable(unsigned unitsPerEm = 1000, int locFormat = 0, int xMin = -10, int yMin = -200,
                             int xMax = 900, int yMax = 800) {
  return u32(0x00010000) + u32(0x00018000) + u32(0) + u32(0x5F0F3CF5) + u16(0) + u16(unitsPerEm) +
         std::string(16, '\0') + u16(xMin) + u16(yMin) + u16(xMax) + u16(yMax) + u16(0) + u16(8) + u16(2) +
         u16(locFormat) + u16(0);
}
inline std::string maxpTable(unsigned glyphs) { return u32(0x00005000) + u16(glyphs); }
inline std::string hheaTable(unsigned longMetrics) { return u32(0x00010000) + std::string(30, '\0') + u16(longMetrics); }
// Short loca from byte offsets (each even).
inline std::string locaShort(const std::vector<unsigned>& offsets) {
  std::string out;
  for (unsigned offset : offsets) out += u16(offset / 2);
  return out;
}
// post of `format` (16.16) with isFixedPitch, and the rest as given.
inline std::string postTable(uint32_t format, bool fixedPitch, const std::string& rest = "") {
  return u32(format) + u32(0) + u16(0) + u16(0) + u32(fixedPitch ? 1 : 0) + std::string(16, '\0') + rest;
}
// hmtx from (advance, side bearing) pairs and extra side bearings.
inline std::string hmtxTable(const std::vector<std::pair<unsigned, int>>& pairs, const std::vector<int>& bearings = {}) {
  std::string out;
  for (auto [advance, bearing] : pairs) out += u16(advance) + u16(bearing);
  for (int bearing : bearings) out += u16(bearing);
  return out;
}
// A cmap whose subtables are given as (platform, encoding, subtable bytes).
inline std::string cmapTable(const std::vector<std::tuple<int, int, std::string>>& subtables) {
  std::string out = u16(0) + u16(subtables.size());
  uint32_t offset = static_cast<uint32_t>(4 + 8 * subtables.size());
  std::string data;
  for (const auto& [platform, encoding, bytes] : subtables) {
    out += u16(platform) + u16(encoding) + u32(offset + static_cast<uint32_t>(data.size()));
    data += bytes;
  }
  return out + data;
}
// Format 0 subtable with glyph `glyphs[code]` (missing codes 0).
inline std::string cmapFormat0(const std::map<int, int>& glyphs) {
  std::string ids(256, '\0');
  for (auto [code, glyph] : glyphs) ids[code] = char(glyph);
  return u16(0) + u16(262) + u16(0) + ids;
}
// Format 6 subtable from `firstCode` with `ids`.
inline std::string cmapFormat6(unsigned firstCode, const std::vector<unsigned>& ids) {
  std::string out = u16(6) + u16(10 + 2 * ids.size()) + u16(0) + u16(firstCode) + u16(ids.size());
  for (unsigned id : ids) out += u16(id);
  return out;
}
struct Segment {
  unsigned start, end;
  int delta;
  unsigned rangeOffset;
};
// Format 4 subtable from segments and a glyph id array.
inline std::string cmapFormat4(const std::vector<Segment>& segments, const std::vector<unsigned>& glyphIds = {}) {
  std::string ends, starts, deltas, offsets, ids;
  for (const Segment& s : segments) {
    ends += u16(s.end);
    starts += u16(s.start);
    deltas += u16(static_cast<unsigned>(s.delta) & 0xFFFF);
    offsets += u16(s.rangeOffset);
  }
  for (unsigned id : glyphIds) ids += u16(id);
  unsigned length = static_cast<unsigned>(16 + 8 * segments.size() + 2 * glyphIds.size());
  return u16(4) + u16(length) + u16(0) + u16(2 * segments.size()) + u16(0) + u16(0) + u16(0) + ends + u16(0) +
         starts + deltas + offsets + ids;
}

}  // namespace folvo::test
