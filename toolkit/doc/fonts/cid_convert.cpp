// Converting TrueType fonts into Type 0 fonts for editing.
#include "doc/fonts/cid_convert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/filters/stream.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"
#include "doc/fonts/font_temp_file.h"
#include "doc/write/content_writer.h"
#include "fonts/edit/cmap_file_stream.h"
#include "fonts/edit/cid_to_gid.h"
#include "fonts/edit/cid_width_ranges.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "fonts/font/font_file.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

// /DW applies to the CIDs that no range of /W covers; 1000 is also the value PDF assumes when /DW
// is absent.
constexpr int32_t kDefaultCIDWidth = 1000;

int appendInt(FPArray* array, int32_t value) { return fpArrayAppend(array, fpObjInt(value)); }

// A literal string of the text's bytes, in the document's main chain.
int putString(FPDict* dict, const char* key, const char* text) {
  FPSTRING* string = fpStringCreate(dict->owner->mainChain, text, static_cast<uint32_t>(std::strlen(text)));
  // The value is built before the null check but stored only when the string exists.
  const FPObj value = fpObjMakeString(string);
  return string ? fpDictPutKey(dict, key, &value) : trvGetError();
}

// Adobe, Identity and 0 name the identity character collection, which goes with the Identity-H
// encoding that makeType0 writes: character codes are CIDs, with no predefined character set
// behind them.
int putSystemInfo(FPDoc* doc, FPDict* cidFont) {
  FPDict* info = fpDictCreate(doc);
  if (!info) return trvGetError();
  if (int rc = putString(info, "Registry", "Adobe")) return rc;
  if (int rc = putString(info, "Ordering", "Identity")) return rc;
  if (int rc = fpDictPutKey(info, "Supplement", fpObjInt(0))) return rc;
  FPObj value = fpObjMakeDict(info);
  return fpDictPutKey(cidFont, "CIDSystemInfo", &value);
}

// The descendant: Type, Subtype, BaseFont, the source's FontDescriptor as
// the source holds it (a reference stays one) and CIDSystemInfo.
FPDict* makeCIDFont(FPDoc* doc, FPName* baseFont, const FPObj* descriptor) {
  FPDict* cidFont = fpDictCreate(doc);
  if (!cidFont) return nullptr;
  const FPObj name = fpObjMakeName(baseFont);
  // The chain stops at the first entry that cannot be stored, and the null returned leaves that
  // step's error status for the caller to read.
  if (fpDictPutKey(cidFont, "Type", fpObjName("Font")) != 0 ||
      fpDictPutKey(cidFont, "Subtype", fpObjName("CIDFontType2")) != 0 ||
      fpDictPutKey(cidFont, "BaseFont", &name) != 0 || fpDictPutKey(cidFont, "FontDescriptor", descriptor) != 0 ||
      putSystemInfo(doc, cidFont) != 0)
    return nullptr;
  return cidFont;
}

// The Type 0 dictionary around `cidFont`.
FPDict* makeType0(FPDoc* doc, FPName* baseFont, FPDict* cidFont, FPStream* toUnicode) {
  FPDict* type0 = fpDictCreate(doc);
  FPArray* descendants = type0 ? fpArrayCreate(doc, 0) : nullptr;
  if (!descendants) return nullptr;
  const FPObj descendant = fpObjMakeDict(cidFont), array = fpObjMakeArray(descendants);
  // A stream can stand in a dictionary only as an indirect object, so /ToUnicode gets a reference,
  // while the descendant font is put into its array as a direct dictionary.
  const FPObj ref = fpObjMakeRef(toUnicode->dict->ownKey);
  const FPObj name = fpObjMakeName(baseFont);
  if (fpArrayAppend(descendants, &descendant) != 0 || fpDictPutKey(type0, "Type", fpObjName("Font")) != 0 ||
      fpDictPutKey(type0, "Subtype", fpObjName("Type0")) != 0 ||
      fpDictPutKey(type0, "Encoding", fpObjName("Identity-H")) != 0 || fpDictPutKey(type0, "ToUnicode", &ref) != 0 ||
      fpDictPutKey(type0, "BaseFont", &name) != 0 || fpDictPutKey(type0, "DescendantFonts", &array) != 0)
    return nullptr;
  return type0;
}

// The source's program as a CID TrueType program over the same bytes.
RawFont* cidProgram(FPDoc* doc, FPFont* font, const char* name) {
  RawFont* source = fpFontLoadRawFont(font, nullptr);
  if (!source) source = font->rawFont;
  // Other font kinds are refused, since the result is declared as CIDFontType2, the CID font type
  // for TrueType programs. The bytes must be in memory because the new program is loaded from
  // them.
  if (!source || (source->kind != kRawFontTrueType && source->kind != kRawFontCIDTrueType) || !source->programBytes) {
    trvSetError(kErrUnexpectedFormat, "fpFontAddCidToGidMap font not truetype cid");
    return nullptr;
  }
  RawFont* raw = fpTTLoadProgramBytes(doc, source->programBytes, source->programLength, name);
  // The kind is changed before the caller builds the CID-to-glyph map from this program.
  if (raw) raw->kind = kRawFontCIDTrueType;
  return raw;
}

int writeMap(const char* path, const uint16_t* map, int32_t count) {
  std::vector<uint8_t> bytes;
  for (int32_t cid = 0; cid < count; ++cid) {
    // A /CIDToGIDMap stream holds two bytes for each CID, high byte first, so the entry of CID c
    // starts at byte 2c; glyph 258 is written as 1, 2.
    bytes.push_back(static_cast<uint8_t>(map[cid] >> 8));
    bytes.push_back(static_cast<uint8_t>(map[cid] & 0xFF));
  }
  FILE* file = std::fopen(path, "wb");
  if (!file) return trvSetError(kErrOpenFailed, "'%s'", path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and the close is checked as well because buffered
  // bytes may fail only then.
  return std::fclose(file) == 0 && written ? 0 : trvSetError(kErrWriteFailed, "Write failed: '%s'", path);
}

// Each CID's advance as a whole number: through the font's CID-to-glyph map
// when it has one, else by glyph; 0 for a CID without glyph.
std::vector<int32_t> cidWidths(FPFont* font, const RawFont* raw) {
  const TTTables& tt = raw->tt;
  std::vector<int32_t> widths;
  // Without metrics the list stays empty, and fpCIDFontPutWidths is then called with a count of 0.
  if (!tt.metrics) return widths;
  const int32_t count = font->cidToGlyph ? font->cidToGlyphCount : tt.glyphCount;
  for (int32_t cid = 0; cid < count; ++cid) {
    const int glyph = font->cidToGlyph ? ttCodeToGlyphId(&tt, font, cid) : cid;
    // Glyph 0 is the missing-glyph shape and counts as not drawn. A map can also name a glyph
    // beyond those of the program; the upper bound keeps such a number from reading past the
    // metrics.
    const bool drawn = glyph != 0 && glyph < tt.glyphCount;
    widths.push_back(drawn ? fpTruncateToInt(tt.metrics[glyph].advance) : 0);
  }
  return widths;
}

// /W mixes two forms. A listed range 1 to 3 with widths 500, 600 and 250 becomes 1 [500 600 250];
// an unlisted range 4 to 9 of width 500 becomes 4 9 500. Both ends of a range are inclusive, and
// `widths` is indexed by CID, so it must reach the last CID of each listed range.
int putWidthArray(FPDoc* doc, FPDict* cidFont, const int32_t* widths, const FontWidthRange* ranges, int32_t count) {
  FPArray* w = fpArrayCreate(doc, 0);
  if (!w) return trvGetError();
  for (int32_t k = 0; k < count; ++k) {
    const FontWidthRange& range = ranges[k];
    if (int rc = appendInt(w, range.first)) return rc;
    if (!range.listed) {
      if (appendInt(w, range.last) != 0 || appendInt(w, range.width) != 0) return trvGetError();
      continue;
    }
    FPArray* listed = fpArrayCreate(doc, 0);
    if (!listed) return trvGetError();
    for (int32_t cid = range.first; cid <= range.last; ++cid)
      if (int rc = appendInt(listed, widths[cid])) return rc;
    FPObj value = fpObjMakeArray(listed);
    if (int rc = fpArrayAppend(w, &value)) return rc;
  }
  FPObj value = fpObjMakeArray(w);
  if (int rc = fpDictPutKey(cidFont, "W", &value)) return rc;
  return fpDictPutKey(cidFont, "DW", fpObjInt(kDefaultCIDWidth));
}

// The error of a step that failed, one for a step that made nothing without saying why.
int failure() { return trvGetError() ? trvGetError() : trvSetError(kErrParsing, "Cannot parse font file"); }

}  // namespace

// The map reaches the stream through a temporary file rather than from memory, and that file is
// not deleted here. The dictionary receives a reference to the new stream, and only after the file
// has been written and closed completely.
int fpFontPutCidToGidMap(FPDoc* doc, FPDict* cidFont, const uint16_t* map, int32_t count) {
  char path[kFontTempNameSize];
  int rc = fontTempFile(doc, path, sizeof path);
  if (rc == 0) rc = writeMap(path, map, count);
  if (rc != 0) return rc;
  FPStream* stream = fpStreamFileDeflateLater(doc, path);
  if (!stream) return trvGetError();
  FPObj ref = fpObjMakeRef(stream->dict->ownKey);
  return fpDictPutKey(cidFont, "CIDToGIDMap", &ref);
}

int fpFontAddCidToGIDMap(FPDoc* doc, FPDict* cidFont, RawFont* raw) {
  int32_t count = 0;
  uint16_t* map = fontCidToGidMap(raw, &count);
  if (!map) return trvGetError();
  const int rc = fpFontPutCidToGidMap(doc, cidFont, map, count);
  // The map can go at once, whether the step succeeded or not: its values have been written to the
  // file and nothing made from it points back into this array.
  std::free(map);
  return rc;
}

int fpCIDFontPutWidths(FPDoc* doc, FPDict* cidFont, const int32_t* widths, int32_t count) {
  int32_t ranges = 0;
  trvClearError();  // no range and no error: nothing to write
  FontWidthRange* grouped = fontWidthRanges(widths, count, &ranges);
  // A null result with the status still clear returns 0, and the font then gets neither /W nor
  // /DW.
  if (!grouped) return trvGetError();
  const int rc = putWidthArray(doc, cidFont, widths, grouped, ranges);
  std::free(grouped);
  return rc;
}

int fpCIDFontAddWidthsArray(FPDoc* doc, FPFont* font, FPDict* cidFont, RawFont* raw) {
  const std::vector<int32_t> widths = cidWidths(font, raw);
  return fpCIDFontPutWidths(doc, cidFont, widths.data(), static_cast<int32_t>(widths.size()));
}

FPFont* fpFontConvertToCIDFont(FPDoc* doc, FPFont* font) {
  FPName* baseFont = fpDictFindName(font->dict, "BaseFont");
  FPObj* descriptor = fpDictFindStored(font->dict, "FontDescriptor");
  // Both entries are checked before anything is created; when both are missing, the message names
  // BaseFont.
  if (!baseFont || !descriptor) {
    trvSetError(kErrMissingKey, "/%s missing from font dictionary", baseFont ? "FontDescriptor" : "BaseFont");
    return nullptr;
  }
  auto* record = static_cast<FPFont*>(trvMalloc(sizeof(FPFont), "fpFontConvertToCIDFont"));
  if (!record) return nullptr;
  // Zeroing matters beyond tidiness: the record's glyph map is freed below even when an earlier
  // step failed and no map was ever loaded.
  std::memset(record, 0, sizeof(FPFont));
  // Each step runs only if the one before it gave a result, so the first null falls through to
  // failure(), which reports the error already set. The descendant is finished late: its glyph map
  // and widths are added after makeType0 has placed it in the Type 0 dictionary.
  FPDict* cidFont = makeCIDFont(doc, baseFont, descriptor);
  FPStream* toUnicode = cidFont ? fpMakeCMapFileStream(doc, kConvertedToUnicodeCMap) : nullptr;
  record->dict = toUnicode ? makeType0(doc, baseFont, cidFont, toUnicode) : nullptr;
  RawFont* raw = record->dict ? cidProgram(doc, font, baseFont->text) : nullptr;
  int rc = raw ? fpFontAddCidToGIDMap(doc, cidFont, raw) : failure();
  if (rc == 0) {
    // The map just stored is loaded into the new record first, because cidWidths looks there for
    // it; with no map in the record it would list widths by glyph number instead of by CID.
    loadCidToGidMap(record, cidFont);
    rc = fpCIDFontAddWidthsArray(doc, record, cidFont, raw);
  }
  // The record gets its program (and with it the map) when it is loaded.
  fpFontFreeCidToGidMap(record);
  fpRawFontFree(raw);
  // Only the record is freed on failure; dictionaries and streams already created in the document
  // are not removed here.
  if (rc != 0) {
    std::free(record);
    return nullptr;
  }
  return record;
}
