/*
 * Answers questions about glyph names and codes in the base encodings by reading one table indexed
 * by code and column. Lookups by name or from another column first find a glyph index and then
 * search the target column for it, so two codes match when they share a glyph. The Symbol and
 * ZapfDingbats kinds have no column and take their names from metrics entries instead.
 */
#include "fonts/encoding/encoding.h"

#include <cstring>
#include <initializer_list>

#include "fonts/encoding/glyph_names.h"

namespace {

// Codes below this never carry a name in the base encodings.
constexpr int kFirstNamedCode = 24;

bool isColumn(int column) { return column >= 0 && column < kBaseEncodingColumns; }

// The glyph index of a code that has a character in `column`, else -1.
int characterAt(int code, int column) {
  int index = fpEncodingGlyphIndex(code, column);
  return code >= kFirstNamedCode && index != kGlyphNotdef ? index : -1;
}

// The first code of `column` that carries glyph `index`, or 0.
int codeOfGlyph(int index, int column) {
  // A result of 0 can only mean a miss, because the search starts at code 24. Where a column
  // repeats a glyph, the lowest code wins.
  if (index < 0 || index == kGlyphNotdef || !isColumn(column)) return 0;
  for (int code = kFirstNamedCode; code < 256; ++code)
    if (kBaseEncoding[code][column] == index) return code;
  return 0;
}

}  // namespace

int fpEncodingKindByName(const char* name) {
  if (!name) return kEncodingOwnNames;
  if (std::strcmp(name, "MacRomanEncoding") == 0) return kEncodingMacRoman;
  if (std::strcmp(name, "WinAnsiEncoding") == 0) return kEncodingWinAnsi;
  // PDFDocEncoding gives the Standard kind here, not kEncodingPDFDoc, so no name leads to column
  // 3.
  for (const char* standard : {"StandardEncoding", "AdobeStandardEncoding", "PDFDocEncoding"})
    if (std::strcmp(name, standard) == 0) return kEncodingStandard;
  return kEncodingOwnNames;
}

const char** fpEncodingFillNames(const char* names[256], int kind) {
  for (int code = 0; code < 256; ++code) names[code] = nullptr;
  if (isColumn(kind)) {
    for (int code = kFirstNamedCode; code < 256; ++code) names[code] = fpEncodingGlyphName(code, kind);
  } else if (kind == kEncodingSymbol || kind == kEncodingZapfDingbats) {
    const FPWidthEntry* entry = fpEncodingGetTable(kind == kEncodingSymbol ? "Symbol" : "ZapfDingbats");
    // The list ends at code 0; an entry with a code outside 0 to 255 has no slot in the array and
    // is skipped.
    for (; entry && entry->code != 0; ++entry)
      if (entry->code >= 0 && entry->code < 256) names[entry->code] = fpGlyphName(entry->glyph);
  }
  return names;
}

int fpEncodingGlyphIndex(int code, int column) {
  return code >= 0 && code < 256 && isColumn(column) ? kBaseEncoding[code][column] : -1;
}

const char* fpEncodingGlyphName(int code, int column) {
  int index = fpEncodingGlyphIndex(code, column);
  return code >= kFirstNamedCode && index >= 0 ? fpGlyphName(index) : nullptr;
}

const char* fpEncodingTableGlyphName(int code) { return fpEncodingGlyphName(code, kEncodingPDFDoc); }

int fpEncodingCodeOfName(const char* name, int column) { return codeOfGlyph(fpGlyphIndex(name), column); }

// A missing character leaves characterAt as -1, which codeOfGlyph turns into 0.
int fpEncodingConvertCode(int code, int from, int to) { return codeOfGlyph(characterAt(code, from), to); }

const FPWidthEntry* fpEncodingGetTable(const char* name) {
  const StdFontMetrics* metrics = fpStdMetricsFind(name);
  return metrics ? metrics->entries : nullptr;
}
