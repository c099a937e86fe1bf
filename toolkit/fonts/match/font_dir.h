#pragma once
// The built-in fonts folder: substitute Type 1 programs drawn for fonts whose
// own program is missing or unreadable, indexed by fonts.dir in the X Window
// System format (a count, then per font its file name and its X logical font
// description "-foundry-family-weight-slant-setwidth-...").
#include <cstddef>
#include <cstdint>

struct FPDoc;
struct RawFont;

// One font of the index.
struct BuiltInFont {
  char* family;      // lower-cased, spaces removed
  char* file;        // a plain file name inside the fonts folder
  char* weight;      // lower-cased
  int32_t upright;   // 0 when the slant field starts with "i" or "o"
  char* setwidth;    // lower-cased
  RawFont* rawFont;  // the program of `file`, shared by the document's fonts it substitutes; null until loaded
};

// A document's index (tag "built in fonts"; entries tag "BuiltInFonts").
struct BuiltInFonts {
  int32_t count;
  BuiltInFont* entries;
};

// Reads `folder`/fonts.dir into `fonts`, whose previous entries are not
// freed. Lines whose file name is not a plain name (see fpCMapNameIsSafe),
// whose description lacks the setwidth field, that hold a zero byte or that
// run over 1,024 characters are passed over; at most the count of the first
// line is kept. 0, or error 5 with the path when the file cannot be opened,
// 14 "Font directory scanning not implemented" for a count of 0 or less, or
// 4.
int fpReadFontsDir(BuiltInFonts* fonts, const char* folder);

// The same for the text of an index, `length` bytes.
int fpParseFontsDir(BuiltInFonts* fonts, const char* text, std::size_t length);

// Frees every entry's texts and the entries; the index is then empty. The
// entries' programs belong to the fonts they substitute and are freed with
// them.
void fpBuiltInFontsClear(BuiltInFonts* fonts);

// Frees the document's index (fpBuiltInFontsClear) and its record; the
// document then has none.
void fpFreeBuiltInFonts(FPDoc* doc);
