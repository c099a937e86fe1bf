#pragma once
// Type 0 fonts with their descendant CIDFont: the Encoding CMap that turns
// codes into CIDs, the UCS2 CMap that turns CIDs into Unicode, the W and DW
// widths, and the splitting of shown strings into codes.
#include <cstdint>

#include "core/objects/char_string.h"
#include "fonts/font/font_record.h"

struct TRVChain;

// Loads a Type 0 font: its first descendant is loaded as a CIDFont record
// (fpFontLoad) that then takes `type0Dict` as its dictionary, so later loads
// of the Type 0 dictionary find it; then its Encoding CMap (a CMap file
// named by Encoding, or an embedded CMap stream) and the UCS2 CMap of its
// character collection. Owned by the document. Null with error 34 "BaseFont
// missing from type 0 font\n", the lookup's error for a missing
// DescendantFonts array, error 35 "Descendant font must be a CIDFont dictionary",
// error 34 "/Encoding missing from CID font", or the descendant's load error.
// A CMap that cannot be loaded leaves the font without it.
FPFont* fpFontLoadType0(FPDoc* doc, FPDict* type0Dict);

// Reads DW (default width, 1000 unless an integer) and W of a CIDFont into
// the font: 0, or error 35 "Width Range low should be integer" / "Width Range
// high should be integer", error 19 for a CID outside 0 to 65535, or 4.
int fpFontReadCIDWidths(FPDoc* doc, FPFont* font);

// The width of `code` of a CID-keyed font, truncated to a whole number: the
// code's CID (through the Encoding CMap when the font has one) in the first
// W range holding it, else DW. 0xFFFE stands for the font's space (its code
// for U+0020, else 32). Codes below 256 are cached.
int32_t fpFontCIDWidth(FPFont* font, int code);

// 1 for a CID-keyed font without an Encoding CMap whose codes are two
// bytes each: it has a ToUnicode CMap, or its /Encoding names an Identity
// CMap (which is never loaded as a file). 0 otherwise.
int fpFontTwoByteCodesWithoutCMap(const FPFont* font);

// The codes of a shown string, from `chain` (a page's display-list chain;
// null: the heap, freed by the caller): for a CID-keyed font, split by its
// Encoding CMap's code lengths, or without one two bytes per code when
// fpFontTwoByteCodesWithoutCMap says so; one byte per code otherwise. Null
// for a null font or an empty string (no error), or with error 4.
FPCharString* fpFontStringToCodes(TRVChain* chain, FPFont* font, const FPSTRING* string);

// The codes of a non-empty shown string, split as fpFontStringToCodes
// splits them, stored in `out` (room for one entry per byte of the string)
// with their positions zeroed; returns their count. `font` must not be null.
int32_t fpFontStringFillCodes(FPFont* font, const FPSTRING* string, FPCharEntry* out);
