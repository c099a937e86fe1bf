// Code to glyph lookups over a TrueType program's character map.
#include "fonts/sfnt/tt_lookup_internal.h"

#include <algorithm>
#include <cstring>

#include "core/base/trace.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/encoding/pdfdoc.h"

namespace {

bool isGlyph(const TTTables* tt, int glyph) { return glyph > 0 && glyph < tt->glyphCount; }

// The code table's entry for `code`, 0 outside it.
int codeTableEntry(const TTTables* tt, int code) {
  return tt->codeTable && code >= 0 && code < tt->codeTableSize ? tt->codeTable[code] : 0;
}

// Step 1 of a simple font's lookup: by the code's character or name.
int byEncoding(const TTTables* tt, int baseKind, int code, const char* glyphName) {
  if (baseKind != kEncodingMacRoman && baseKind != kEncodingWinAnsi)
    return tt->glyphNames ? ttPostNameIndex(tt, glyphName) : -1;
  if (tt->platform == 0 || (tt->platform == 3 && tt->encoding == 1)) {
    uint16_t unicode = fpGlyphUnicode(fpEncodingGlyphIndex(code, baseKind));
    return unicode == kNoUnicode ? -1 : ttCmapGlyphId(tt, unicode);
  }
  if (tt->platform == 1 && tt->encoding == 0) {
    int macCode = fpEncodingConvertCode(code, baseKind, kEncodingMacRoman);
    int glyph = macCode > 0 ? ttCmapGlyphId(tt, macCode) : -1;
    return glyph != -1 ? glyph : ttPostNameIndex(tt, glyphName);
  }
  return -1;
}

// Steps 2 to 4 of both lookups: the code table, the segments, else 0.
int byMap(const TTTables* tt, int code, bool tableFirst) {
  int entry = codeTableEntry(tt, code);
  if (tableFirst && isGlyph(tt, entry)) return entry;
  int glyph = ttCmapLookup(tt, code);
  if (glyph == 0) glyph = entry;
  return isGlyph(tt, glyph) ? glyph : 0;
}

// The format 4 segment that holds `*code`, or -1: the first segment that
// ends at or after the code decides. Unicode 1.0 maps (0,0) hold
// characters; only (3,0) maps put a symbol font's codes at 0xF000 and up,
// and `*code` is moved there for them.
int32_t segmentOf(const TTTables* tt, int* code) {
  if (tt->platform == 3 && tt->encoding == 0) *code += 0xF000;
  const uint16_t* reach = tt->endCodeReach;
  if (!reach || tt->segmentCount <= 0) return -1;
  const int32_t k = static_cast<int32_t>(std::lower_bound(reach, reach + tt->segmentCount, *code) - reach);
  return k < tt->segmentCount && *code >= tt->startCodes[k] ? k : -1;
}

}  // namespace

int ttCmapLookup(const TTTables* tt, int code) {
  const int32_t k = segmentOf(tt, &code);
  if (k < 0) return 0;
  if (tt->rangeOffsets[k] == 0) return (code + tt->deltas[k]) & 0xFFFF;
  int64_t at = int64_t{k} + tt->rangeOffsets[k] / 2 + (code - tt->startCodes[k]);
  if (at >= tt->rangeOffsetCount) return 0;
  int glyph = tt->rangeOffsets[at];
  return glyph == 0 ? 0 : (glyph + tt->deltas[k]) & 0xFFFF;
}

int ttCmapMapsToGlyphZero(const TTTables* tt, int code) {
  const int32_t k = segmentOf(tt, &code);
  return k >= 0 && tt->rangeOffsets[k] == 0 && ((code + tt->deltas[k]) & 0xFFFF) == 0;
}

int ttCmapGlyphId(const TTTables* tt, int code) {
  if (tt->cmapFormat == 4) return ttCmapLookup(tt, code);
  if (code == -1 || !tt->codeTable || code < 0 || code >= tt->codeTableSize) return -1;
  return tt->codeTable[code];
}

int ttPostNameIndex(const TTTables* tt, const char* name) {
  if (!tt->glyphNames || !name) return -1;
  for (int glyph = 0; tt->glyphNames[glyph]; ++glyph)
    if (std::strcmp(tt->glyphNames[glyph], name) == 0) return glyph;
  return -1;
}

int ttSimpleCodeToGlyphId(const TTTables* tt, int baseKind, int code, const char* glyphName) {
  if (code >= 0 && code < 256) {
    if (baseKind >= kEncodingStandard && baseKind <= kEncodingPDFDoc) glyphName = fpEncodingGlyphName(code, baseKind);
    int glyph = byEncoding(tt, baseKind, code, glyphName);
    if (isGlyph(tt, glyph)) return glyph;
  }
  return byMap(tt, code, code < 256 || code < tt->glyphCount);
}

int ttCIDToGlyphId(const TTTables* tt, const FPFont* font, int cid) {
  int glyph = cid;
  if (font->cidToGlyph) glyph = cid >= 0 && cid < font->cidToGlyphCount ? font->cidToGlyph[cid] : 0;
  return glyph >= 0 && glyph < tt->glyphCount ? glyph : 0;
}

int ttUnicodeToGlyphIdIn(const TTTables* tt, int faceIsUnicode, int unicode) {
  char byte[2] = {};
  int code = unicode;
  if (faceIsUnicode || fpUnicodeToPDFDocText(unicode, byte, sizeof byte) != 1)
    trvTrace("Char is pure unicode %x-'%c'\n", unicode, unicode & 0x7F);
  else
    code = fpEncodingConvertCode(static_cast<uint8_t>(byte[0]), kEncodingPDFDoc, kEncodingMacRoman);
  int entry = code < tt->glyphCount ? codeTableEntry(tt, code) : 0;
  return isGlyph(tt, entry) ? entry : byMap(tt, code, false);
}
