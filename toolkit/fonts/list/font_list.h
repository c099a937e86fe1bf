#pragma once
// Font lists: the fonts a document's pages use (for the font menus and the
// editor) and the process-wide list of installed TrueType fonts. A list is
// an array of entries whose count its owner holds.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/font/font_record.h"

// The kind of an installed font's program.
enum InstalledFontFormat : uint8_t {
  kInstalledTrueType = 0,
  kInstalledCFF = 1,    // an OpenType font of CFF outlines
  kInstalledType1 = 2,
};

struct FontList {
  const char* name;   // BaseFont (else Name) of a document font; full name of an installed font (heap)
  FPDict* fontDict;   // the font's dictionary; for an installed font, the one made for the document that uses it
  FPFont* font;       // its record; made on demand for installed fonts
  FPDict* usedCodes;  // codes shown in the font: keys "%x", integer values (document's chain); null until some
  char* path;         // an installed font's file (heap); null in document lists
  uint8_t format;     // an installed font's InstalledFontFormat
};

// A list of `n` zeroed entries (tag "fpFontListCreate"), owned by the caller
// (fpFontListFree). Null with error 4, or for n below 1.
FontList* fpFontListCreate(int32_t n);

// Frees the paths and names of the first `count` entries that have a file
// path (installed fonts), then the array. Null is ignored.
void fpFontListFree(FontList* list, int32_t count);

// The name of entry `index`, owned by the list.
const char* fpFontListGetName(const FontList* list, int32_t index);

// Stores heap copies of `path` (tag "System FontList file name") and `name`
// (tag "System FontList font name") in entry `index`. 0, or 4 (the entry
// unchanged).
int fpFontListSetFile(FontList* list, const char* name, const char* path, int32_t index);

// Sorts the entries by name, case-insensitive; equal names keep their order.
void fpFontListSort(FontList* list, int32_t count);

// Clears every entry's font dictionary, font record and used codes.
void fpFontListForgetFonts(FontList* list, int32_t count);

// Frees the document's font list (fpDocGetFontList builds it again).
void fpDocFreeFontList(FPDoc* doc);

// The record of the first entry of the document's font list named exactly
// `name` (case-sensitive); null without list, name or such entry. The list
// is not built here.
FPFont* fpDocFindFontByName(FPDoc* doc, const char* name);

// `name` without a subset tag: a name whose first six characters are
// capital letters A-Z followed by "+" loses those seven; others are returned
// as they are.
const char* fpFontSkipSubsetPrefix(const char* name);

constexpr int kFontFamilyKeySize = 128;

// The family key of a font name into `out` (kFontFamilyKeySize bytes, cut
// to fit): the subset tag dropped, then a final "PSMT" (names of five
// characters or more), else a final "MT" (names of more than two); then
// only letters and digits kept ("ABCDEF+Arial-BoldMT" gives "ArialBold").
// Returns `out`.
const char* fpFontFamilyKey(const char* name, char* out);

// The first (from 0 up) and the last (from 255 down) code below 256 that
// has a glyph in the font's TrueType program; 32 and 255 when none does or
// the font has no such program loaded.
int fpFontFirstMappedCode(FPFont* font);
int fpFontLastMappedCode(FPFont* font);

// A list-walk callback: sets pair[1] to 1 when `value` equals pair[0].
// The second argument is not read. Returns 0.
int fpIntFoundCallback(int32_t value, void* unused, int32_t* pair);
