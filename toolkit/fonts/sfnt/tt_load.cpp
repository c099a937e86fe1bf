// Reading a TrueType program's tables into its raw font.
#include <cstdlib>

#include "core/objects/dict_find.h"
#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "fonts/list/font_mappable.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// Keeps the more exact error if one is recorded, and sets the fallback only when there is none.
int failedWith(int fallback) {
  int rc = trvGetError();
  return rc ? rc : trvSetError(fallback, "Cannot parse font file");
}

// head, maxp, cmap, loca and glyf: what locates the glyphs.
int readGlyphTables(TTTables* tt) {
  // The order of tables matters: head gives the location format that loca needs, maxp the glyph
  // count that loca may lower, and loca the locations that glyf turns into cache indexes.
  const TTTableEntry* head = ttFindTable(tt, "head");
  // Every metric is divided by head's units: a font without it is refused.
  if (!head) return trvSetError(kErrParsing, "Font has no head table");
  if (ttReadHead(tt, head) < 0) return failedWith(kErrParsing);
  // Without maxp the count stays 0 and ttReadLoca works it out from the length of its table.
  if (const TTTableEntry* maxp = ttFindTable(tt, "maxp")) {
    tt->glyphCount = ttReadMaxp(tt, maxp);
    if (tt->glyphCount == 0) return failedWith(kErrParsing);
  }
  if (const TTTableEntry* cmap = ttFindTable(tt, "cmap")) {
    // A map that cannot be read leaves codes to glyph names and raw codes.
    if (ttReadCmap(tt, cmap) == kErrOutOfMemory) return kErrOutOfMemory;
    // Left in place, the error of an unreadable cmap could later be taken by failedWith for the
    // cause of another failure.
    trvClearError();
  }
  int32_t nonEmpty = 0;
  if (const TTTableEntry* loca = ttFindTable(tt, "loca")) {
    if (int rc = ttReadLoca(tt, loca, &nonEmpty)) return rc;
    if (const TTTableEntry* glyf = ttFindTable(tt, "glyf"))
      if (int rc = ttReadGlyf(tt, glyf, nonEmpty)) return rc;
  }
  // Reached with no glyphs when the font has neither maxp nor loca.
  if (tt->glyphCount <= 0) return trvSetError(kErrParsing, "Font has no glyphs");
  return 0;
}

// hhea, post and hmtx: metrics and names.
int readMetricTables(TTTables* tt) {
  // Without hhea the metrics are read as if the font had one long metric.
  int32_t longMetrics = 1;
  if (const TTTableEntry* hhea = ttFindTable(tt, "hhea")) {
    longMetrics = ttReadHhea(tt, hhea);
    if (longMetrics == 0) return failedWith(kErrParsing);
  }
  int fixedPitch = 0;
  if (const TTTableEntry* post = ttFindTable(tt, "post"))
    if (int rc = fpGetPostTable(tt, post, &fixedPitch)) return failedWith(rc);
  return ttReadHmtx(tt, ttFindTable(tt, "hmtx"), longMetrics, fixedPitch);
}

// A null font name is allowed and leaves the dictionary without a FontName.
int makeProgramDict(FPDoc* doc, RawFont* raw, const char* fontName) {
  raw->programDict = fpDictCreate(doc);
  if (!raw->programDict) return trvGetError();
  if (!fontName) return 0;
  FPObj* name = fpObjName(fontName);
  return name ? fpDictPutKey(raw->programDict, "FontName", name) : trvGetError();
}

}  // namespace

// Takes over raw: on failure it is freed and null returned, so the caller must not touch it
// afterwards.
RawFont* ttReadTables(FPDoc* doc, RawFont* raw, const char* fontName) {
  TTTables* tt = &raw->tt;
  tt->data = raw->programBytes;
  tt->dataSize = raw->programLength;
  trvClearError();
  int rc = readGlyphTables(tt);
  // Platform 3 with encoding 1 is the Windows Unicode map. Failing to list its characters is
  // tolerated, except when memory runs out.
  if (rc == 0 && tt->platform == 3 && tt->encoding == 1) {
    tt->mappable = fpFontEditGetTrueTypeMappableChars(raw, &tt->mappableCount);
    if (!tt->mappable && trvGetError() == kErrOutOfMemory) rc = kErrOutOfMemory;
  }
  if (rc == 0) {
    raw->filled = 1;
    rc = readMetricTables(tt);
  }
  if (rc == 0) rc = makeProgramDict(doc, raw, fontName);
  if (rc != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}

RawFont* fpTTLoadProgram(FPDoc* doc, FPStream* fontFile, const char* fontName) {
  uint32_t size = 0;
  uint8_t* bytes = fpTTStreamLoad(fontFile, doc->mainChain, &size);
  return bytes ? fpTTLoadProgramBytes(doc, bytes, size, fontName) : nullptr;
}

// The raw font keeps the pointer and makes no copy, so the bytes must stay valid while the font
// uses them.
RawFont* fpTTLoadProgramBytes(FPDoc* doc, const uint8_t* bytes, uint32_t size, const char* fontName) {
  RawFont* raw = fpRawFontCreate(kRawFontTrueType, "truetype rawFont");
  if (!raw) return nullptr;
  raw->programBytes = bytes;
  raw->programLength = size;
  // An empty directory counts as success in fpTTReadOffsetTable, so the table count is tested too.
  if (fpTTReadOffsetTable(bytes, size, &raw->tt.tables, &raw->tt.tableCount) != 0 || raw->tt.tableCount == 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return ttReadTables(doc, raw, fontName);
}
