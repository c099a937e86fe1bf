#pragma once
// Fonts for text editing. Text typed into a document is shown in a font the
// document already uses, whose embedded program is often a subset lacking
// the new characters. Two repairs, both undone by fpFontReembed: unembedding
// the font (drawn by name from the installed fonts, with a standard
// encoding and rebuilt widths) and substituting it by the installed
// TrueType file of its family and style (embedded whole in place of the
// subset).
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/font/font_record.h"

// The installed font found for a document font. Texts are heap copies of
// any length, owned by the record.
struct FontMatchRecord {
  char* name;      // the wanted font's name: letters only, lower case
  uint8_t bold;
  uint8_t italic;
  char* path;      // the matching file
  char* family;    // its family, letters only, lower case
  uint8_t kind;    // 5 (TrueType) when found
  uint8_t found;   // 1 when found
};

// Finds the installed TrueType font of the font's family and style: the
// files of `folder` and its sub-folders, else of the engine's font folder,
// else those fontconfig lists. 1 with `*out` the match record (one record,
// overwritten by the next call) when one matches; 0 otherwise (error 26
// "Font already unembedded" for an unembedded font, else no error).
int fpFontFindSystemMatch(FPDoc* doc, FPFont* font, const char* folder, FontMatchRecord** out);

// Embeds the matched file in place of the font's program (replaceFontProgram).
// Nothing for an unembedded font; error 26 "No matching system font" when
// the record holds no match. 0 or the error.
int fpFontSubstituteSystem(FPDoc* doc, FPFont* font, FontMatchRecord* record);

// Takes the font's program out of the document: the font is drawn from the
// installed fonts by name, with its program's standard encoding and widths.
// While the document records text edits, the unembedding is recorded for
// undo (kind 0x801E) on the first loaded page showing the font.
// 0, or error 26 for a font already unembedded, 14 "Cannot unembed type 3
// fonts", 14 "Cannot substitute this (CID) font", 3 for a font dictionary without
// Subtype or BaseFont.
int fpFontUnembed(FPFont* font);

// Undoes either repair of a font marked unembedded: its program, kind,
// encoding, widths and Widths, FirstChar and LastChar come back. 0 (also
// for a font not marked).
int fpFontReembed(FPDoc* doc, FPFont* font);

// fpFontReembed for every font of the document, stopping at the first error.
int fpDocReembedFonts(FPDoc* doc);
