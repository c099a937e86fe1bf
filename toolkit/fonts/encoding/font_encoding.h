#pragma once
// A simple font's 256 glyph names, set up from its Encoding entry, its font
// program and the document's producer.
#include "fonts/type1/font_program.h"
#include "fonts/font/font_record.h"

// Sets the font's base-encoding kind, glyph names, Differences flags,
// non-standard-names flag and numbered-name style from its Encoding entry,
// reading its font program where the Encoding leaves the names to it (see
// fpFontSetEncodingWith); a Type 1 program no name is left to stays unread
// until the font's first load (programUnread). Returns 0; a broken Encoding
// leaves names unset.
int fpFontSetEncoding(FPFont* font);

// The same with `program` as the font's program (null: the font has none).
int fpFontSetEncodingWith(FPFont* font, const FPProgramGlyphs* program);

// The base-encoding kind of a font whose Encoding does not say: 4 for a
// symbolic font named "Symbol" or "...+Symbol...", 5 for a symbolic font
// whose name starts with "Zapf" or holds "+Zapf" (both stored in the font);
// else 0 for a font with built-in metrics (stored), or the producer kind of
// the document (fpDocProducerKind).
int fpFontSymbolicKind(FPDoc* doc, FPFont* font);

// The kind of Latin encoding the document's producer suggests: its Info
// Producer (at most 200 bytes, non-printable characters dropped,
// lower-cased) holding "mac" or "solaris" gives 1 (MacRoman), "windows" 2
// (WinAnsi); anything else, or no Producer, 0 (Standard).
int fpDocProducerKind(FPDoc* doc);

// The producer kind of a Producer text of `length` bytes, as above.
int fpProducerKindOfText(const char* text, uint32_t length);

// The name `name` cut at its first character that is not a letter, digit,
// "_" or "." (".notdef" stays whole), as the glyph names of a font program
// are matched: the interned name of the cut text, a new name when the cut
// changes it, `name` itself otherwise. Interned names are shared, so the
// given name is never changed. Null only when interning fails (its error).
FPName* fpGlyphNameCut(FPName* name);
