#pragma once
// Loading font records from font dictionaries, the control font, and the
// small accessors other layers call. Records are owned by their document
// (made in its main chain, listed in doc->fonts) and valid until it closes.
#include <cstdint>

#include "fonts/font/document_fonts.h"
#include "fonts/font/font_record.h"

// The record of `fontDict`: the one loaded before, else a new one put at the
// head of the document's font list. A Type 0 dictionary gives the record of
// its descendant CIDFont, found again by the Type 0 dictionary. Null with
// error 34 "/Subtype missing from font dict", the lookup's error 34 or 35
// for Widths without integer FirstChar and LastChar, the Type 0 or CID width
// errors, or 4 without memory. A font without Widths whose name has no
// built-in metrics loads with the metrics of the standard font that the
// words of its name suggest (its substitutedMetrics flag set).
FPFont* fpFontLoad(FPDoc* doc, FPDict* fontDict);

// A new control font for `doc` (the font new text starts in; the document
// open keeps it in doc->controlFont): kind 0x82, own names, no widths table,
// a font dictionary of its own with Subtype /Type1, BaseFont /EditControl
// and FontName /Tarvel-Unifont. Owned by the document; null with error 4.
FPFont* fpFontCreateControlFont(FPDoc* doc);

// The value of `key` in the font's dictionary, as fpDictGetObj gives it
// (null with its error, or for a null font).
FPObj* fpFontDictGet(FPFont* font, const char* key, uint8_t type);

// The FontName of `dict`: a name gives its text (interned), a string its
// bytes (in the document's chain). Null when missing or of another type.
const char* fpFontGetFontName(FPDoc* doc, FPDict* dict);

// Copies the font's BaseFont, else its Name, into `buffer`, cut to size - 1
// characters and ended with a zero byte; returns the characters copied. 0
// for a null font, a font with neither, or a size below 1.
int fpFontGetName(FPFont* font, char* buffer, int size);

// The font's FontDescriptor Flags with its ItalicAngle; null for null.
const FPDescriptorFlags* fpFontGetDescriptorFlags(FPFont* font);

// 1 for a bold font: ForceBold in `flags`; else "bold", "demi" or "black" in
// the lower-cased name; else, for a name holding "MM", when the number at its
// first digit is above 475 (a multiple-master weight). 0 otherwise.
int fpFontIsBold(const FPDescriptorFlags* flags, const char* name);

// 1 for ForceBold or "bold" in the lower-cased name, else 0.
int fpFontIsBoldByName(const FPDescriptorFlags* flags, const char* name);

// 1 for a non-zero ItalicAngle or "italic" or "oblique" in the lower-cased
// name, else 0.
int fpFontIsItalic(const FPDescriptorFlags* flags, const char* name);

// Non-zero for the control font; 0 for other fonts and null.
int fpFontIsControl(const FPFont* font);

// The system-font flag: 1 for a font made for an installed TrueType font.
int fpFontIsSystemFont(const FPFont* font);

// 1 when editing put this font's program into the document and it can be
// given more characters: an installed font embedded whole (its dictionary
// marked /OffDisc until the save trims it to a subset, which takes the
// mark off), or a font whose program an installed one replaced (its
// descriptor's FontFile2 is that file). 0 otherwise and for a null font.
int fpFontIsEditable(const FPFont* font);

// 1 for 0xFFFE and for the font's space codes (glyphs without outline);
// 0 otherwise and for a null font.
int fpFontIsSpaceCode(const FPFont* font, int code);

// Adds `code` to the font's space codes unless it is there or
// kFontMaxSpaceCodes are held.
void fpFontAddSpaceCode(FPFont* font, int code);

// Clears the picture writers' mark and number of every font of the document.
void fpDocClearFontMarks(FPDoc* doc);
