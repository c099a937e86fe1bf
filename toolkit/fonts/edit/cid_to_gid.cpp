/*
 * Builds an array from CID to glyph index out of whichever character map the TrueType program
 * holds. A per-code table is preferred and gives the map its size; without one the segment arrays
 * are walked and their largest end code sizes it. On both paths a Unicode map sends CIDs below 256
 * through winAnsiGlyph, while the other CIDs are looked up as codes directly.
 */
#include "fonts/edit/cid_to_gid.h"

#include <algorithm>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/sfnt/tt_lookup_internal.h"

namespace {

constexpr int kWinAnsiCodes = 256;

// Zero filling matters to segmentMap, where CIDs between segments are never written and must read
// as glyph 0.
uint16_t* zeroedMap(int32_t size, const char* tag) {
  auto* map = static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * static_cast<std::size_t>(size), tag));
  if (map) std::fill(map, map + size, uint16_t{0});
  return map;
}

bool unicodeMap(const TTTables& tt) { return tt.platform != 1 && tt.encoding != 0; }

// The glyph the map gives `code`; 0 for none.
uint16_t glyphOf(const TTTables& tt, int code) {
  const int glyph = ttCmapGlyphId(&tt, code);
  return static_cast<uint16_t>(glyph > 0 ? glyph : 0);
}

// The glyph of the Unicode value of WinAnsi code `code`, through whichever
// subtable the map has (a Unicode map may be a code table); 0 when the code
// has no character.
uint16_t winAnsiGlyph(const TTTables& tt, int code) {
  const int glyphName = fpEncodingGlyphIndex(code, kEncodingWinAnsi);
  const uint16_t unicode = glyphName >= 0 ? fpGlyphUnicode(glyphName) : kNoUnicode;
  return unicode == kNoUnicode ? 0 : glyphOf(tt, unicode);
}

uint16_t* tableMap(const TTTables& tt, int32_t* count) {
  uint16_t* map = zeroedMap(tt.codeTableSize, "fpFontAddCidToGIDMap 3");
  if (!map) return nullptr;
  const bool winAnsi = unicodeMap(tt);
  // Under a Unicode map CID 65 takes the glyph of the character that WinAnsi code 65 stands for,
  // while CID 300 copies entry 300 of the table.
  for (int32_t cid = 0; cid < tt.codeTableSize; ++cid)
    map[cid] = winAnsi && cid < kWinAnsiCodes ? winAnsiGlyph(tt, cid) : tt.codeTable[cid];
  *count = tt.codeTableSize;
  return map;
}

uint16_t* segmentMap(const TTTables& tt, int32_t* count) {
  const int32_t segments = std::min(tt.segmentCount, tt.segmentsRead);
  uint32_t last = 0;
  for (int32_t s = 0; s < segments; ++s) last = std::max<uint32_t>(last, tt.endCodes[s]);
  // Under a Unicode map every WinAnsi CID is there, even when the segments
  // end below 256.
  const bool winAnsi = unicodeMap(tt);
  // A largest end code of 126 needs 127 entries, raised to 256 under a Unicode map because the
  // loop below writes all the WinAnsi CIDs.
  const int32_t size = std::max(static_cast<int32_t>(last) + 1, winAnsi ? kWinAnsiCodes : 0);
  uint16_t* map = zeroedMap(size, "fpFontAddCidToGIDMap 4");
  if (!map) return nullptr;
  if (winAnsi)
    for (int cid = 0; cid < kWinAnsiCodes; ++cid) map[cid] = winAnsiGlyph(tt, cid);
  for (int32_t s = 0; s < segments; ++s) {
    // The counter is wider than 16 bits so that a segment ending at 65535 can finish; a 16-bit one
    // would wrap to 0 and loop forever.
    for (uint32_t code = tt.startCodes[s]; code <= tt.endCodes[s]; ++code) {
      // The WinAnsi entries must not be overwritten: code 128 is the Euro sign there, U+20AC, not
      // the character U+0080.
      if (!(winAnsi && code < kWinAnsiCodes)) map[code] = glyphOf(tt, static_cast<int>(code));
    }
  }
  *count = size;
  return map;
}

}  // namespace

uint16_t* fontCidToGidMap(const RawFont* raw, int32_t* count) {
  *count = 0;
  if (raw->kind != kRawFontTrueType && raw->kind != kRawFontCIDTrueType) {
    trvSetError(kErrUnexpectedFormat, "fpFontAddCidToGidMap font not truetype cid");
    return nullptr;
  }
  const TTTables& tt = raw->tt;
  if (tt.codeTable && tt.codeTableSize > 0) return tableMap(tt, count);
  if (tt.segmentCount <= 0 || !tt.endCodes || !tt.startCodes) {
    trvSetError(kErrNoCharacterMap, "No cmap table in truetype font");
    return nullptr;
  }
  return segmentMap(tt, count);
}
