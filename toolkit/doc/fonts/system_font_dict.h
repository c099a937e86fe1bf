#pragma once
// Installed fonts as fonts of a document: the font file is embedded whole
// (compressed), so the document stays whole if the font is later
// uninstalled, and is marked for trimming when the document is saved (a
// TrueType or Type 1 program is trimmed; a CFF program stays whole).
#include <cstdint>

#include "fonts/font/font_record.h"
#include "fonts/list/font_list.h"

// The record of a font dictionary made for an installed font: entry `index`
// of `list` (its record when it holds one made for this document), or, with
// a null list, the TrueType file `path` under the BaseFont of `font`. An
// entry of a CFF or Type 1 program gives the simple font of
// fpInstalledOutlineFontDict. Otherwise the dictionary is a simple
// TrueType font (WinAnsiEncoding, Widths for the codes the
// program maps, 250 where a glyph has no width) with a FontDescriptor
// holding the program as FontFile2 and standard metrics; a program of more
// than 256 glyphs, or `cidFlag`, makes it a Type 0 font instead
// (fpFontConvertToCIDFont). A list entry keeps the dictionary, marked
// /OffDisc 1, and the record. The dictionary becomes an object of the
// document; the record, with its system-font flag set, belongs to the
// document. Null with error 24 without file or name, 40 when the font's
// licence forbids embedding, or the file's, the reader's, the conversion's
// or the load's error.
FPFont* fpGetSystemFontListDict(FontList* list, int32_t index, FPDoc* doc, const char* path, FPFont* font, int cidFlag);

// The record (fpGetSystemFontListDict) of the first installed font named
// exactly `name` in `list` of `count` entries, or with a null list in the
// installed-font list (fpGetSystemFontList, built when needed). Null for a
// null document, an empty name or no such font, or with the record's error.
FPFont* fpFindSystemFont(FontList* list, int32_t count, FPDoc* doc, const char* name);
