#pragma once
// Converting a TrueType font into a Type 0 font with Identity-H encoding and
// a CIDFontType2 descendant, so the editor can type any character its
// program has: CIDs 0 to 255 stand for the WinAnsiEncoding characters of
// those codes, higher CIDs for the Unicode value equal to the CID.
#include "core/filters/stream_record.h"
#include "core/objects/object.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// The CMap file of the CMap folder that the converted fonts take as their
// ToUnicode map.
constexpr const char* kConvertedToUnicodeCMap = "tarvel-winansii";

// A new record (tag "fpFontConvertToCIDFont", heap, the caller frees it with
// std::free after loading its dictionary as an ordinary font) whose
// dictionary is a new Type 0 font: BaseFont the source's, Encoding
// Identity-H, ToUnicode the converted fonts' CMap, and one CIDFontType2
// descendant with the source's FontDescriptor, CIDSystemInfo Adobe Identity
// 0, a CIDToGIDMap and W and DW made from the source's TrueType program. The
// record holds no program. Null with error 34 for a source without BaseFont
// or FontDescriptor, 14 when the source's program is not TrueType, the CMap
// file's, the map's or the widths' error, or 4; the source then keeps its
// dictionary.
FPFont* fpFontConvertToCIDFont(FPDoc* doc, FPFont* font);

// Writes the CID-to-glyph map of `raw` (fontCidToGidMap) into a stream
// object compressed when first written (fpStreamFileDeflateLater), made the
// /CIDToGIDMap of `cidFont`. 0, or the map's, the temporary file's or the
// stream's error.
int fpFontAddCidToGIDMap(FPDoc* doc, FPDict* cidFont, RawFont* raw);

// Writes `count` big-endian glyph indices by CID into a stream object
// compressed when first written, made the /CIDToGIDMap of `cidFont`. 0, or
// the temporary file's or the stream's error.
int fpFontPutCidToGidMap(FPDoc* doc, FPDict* cidFont, const uint16_t* map, int32_t count);

// Puts /W (the `count` widths by CID, 0 for a CID left out, grouped by
// fontWidthRanges) and /DW 1000 into `cidFont`; nothing (answer 0) when no
// width is above 0. 0, or 28 or 4.
int fpCIDFontPutWidths(FPDoc* doc, FPDict* cidFont, const int32_t* widths, int32_t count);

// Puts /W (the advance widths of the glyphs of `raw`, by CID through the
// CID-to-glyph map `font` holds, else by glyph, grouped by fontWidthRanges)
// and /DW 1000 into `cidFont`. `font` is the record whose Encoding decides
// how CIDs reach glyphs. Nothing is written (answer 0) when no glyph has a width.
// 0, or 28 or 4.
int fpCIDFontAddWidthsArray(FPDoc* doc, FPFont* font, FPDict* cidFont, RawFont* raw);
