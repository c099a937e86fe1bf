#pragma once
// Base encodings: the four Latin encodings as columns of one table by code,
// the Symbol and ZapfDingbats encodings taken from those fonts' built-in
// metrics, and the base-encoding kind that a font records.
#include "fonts/font/std_metrics.h"

// Base-encoding kinds; the first four are also the columns of the table.
enum FPEncodingKind {
  kEncodingStandard = 0,
  kEncodingMacRoman = 1,
  kEncodingWinAnsi = 2,
  kEncodingPDFDoc = 3,
  kEncodingSymbol = 4,
  kEncodingZapfDingbats = 5,
  kEncodingOwnNames = 6,
};

// The kind of an Encoding name: MacRomanEncoding 1, WinAnsiEncoding 2,
// StandardEncoding, AdobeStandardEncoding and PDFDocEncoding 0; any other
// name, or null, gives 6.
int fpEncodingKindByName(const char* name);

// Sets the 256 glyph names of `kind` into the caller's `names` and returns
// it. Every entry starts null; kinds 0 to 3 name codes 24 to 255 from their
// column, kinds 4 and 5 name the codes of their font's entries, any other
// kind names nothing. Names point into the glyph-name list.
const char** fpEncodingFillNames(const char* names[256], int kind);

// The glyph index of `code` in `column` (0 to 3): 0 for codes below 24, the
// index of ".notdef" where the encoding has no character; -1 for a code
// outside 0 to 255 or another column.
int fpEncodingGlyphIndex(int code, int column);

// The glyph name of `code` in `column`, a text of the glyph-name list; null
// for codes below 24 (which never carry a name), a code above 255 or another
// column; ".notdef" where the encoding has no character.
const char* fpEncodingGlyphName(int code, int column);

// fpEncodingGlyphName in the PDFDocEncoding column.
const char* fpEncodingTableGlyphName(int code);

// The first code (24 to 255) that `column` gives the glyph `name`; 0 when it
// has none, for ".notdef", a null name or another column.
int fpEncodingCodeOfName(const char* name, int column);

// The code whose glyph in column `to` is the glyph of `code` in column
// `from`; 0 when the code has no character there or `to` lacks it.
int fpEncodingConvertCode(int code, int from, int to);

// The width entries of the built-in metrics record named `name` (exact,
// case-sensitive), ended by an entry whose code is 0; constant data. Null
// when no record has that name.
const FPWidthEntry* fpEncodingGetTable(const char* name);
