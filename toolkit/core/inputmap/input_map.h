#pragma once
// Input maps: per font, how text output and page analysis treat the text of
// that font (drop it, keep its line breaks, read it as symbol, monospace or
// serif, write unmapped glyphs as bracketed names, its hyphen, and a table of
// replacement texts). Entries are found by font-name patterns with wildcards;
// a font takes the entry with the longest pattern that matches its whole name
// (case ignored; the first met among equally long ones). The replacement
// tables are output maps of the export library, reached through its joined
// services (core/ravlin/ravlin_layers.h): without them no entry can be made.
#include <cstdint>

struct OutputMap;
struct FontMapLookups;

struct FontMap {
  uint8_t ignore;              // text in the font is dropped
  uint8_t preserveLineBreaks;
  uint8_t symbol;
  uint8_t monospace;
  uint8_t serif;
  uint8_t glyphNames;          // unmapped glyphs written as bracketed glyph names
  char16_t* openBracket;       // owned; "[" when made
  char16_t* closeBracket;      // owned; "]" when made
  char16_t hyphen;             // 0: '-'
  char* pattern;               // owned 8-bit font-name pattern
  OutputMap* outputMap;        // owned replacement table
  FontMap* next;
};

struct InputMap {
  FontMap* entries;  // the newest first
  const char16_t* defaultOpenBracket;   // "[": what a font without an entry gets
  const char16_t* defaultCloseBracket;  // "]"
  FontMapLookups* lookups;  // owned: the entry each font name found, until an entry is added
};

// A new map owned by the caller (trvInputMapFree) with the entries "Symbol"
// (symbol), "Times*" (serif, hyphen '-'), "Zapf*Dingbats*" (symbol) and
// "Courier*" (monospace, serif, line breaks kept, hyphen '-'). Null with
// error 4 "trvInputMapCreate", or the error of the output maps.
InputMap* trvInputMapCreate();

// Frees every entry and the map; null is ignored.
void trvInputMapFree(InputMap* map);

// Set a flag of the entry that `font` finds, making an entry with `font` as
// its pattern when none matches: 0, or the error of making it.
int trvInputMapSetIgnore(InputMap* map, const char* font, int flag);
int trvInputMapSetPreserveLineBreaks(InputMap* map, const char* font, int flag);
int trvInputMapSetSymbol(InputMap* map, const char* font, int flag);
int trvInputMapSetMonospace(InputMap* map, const char* font, int flag);
int trvInputMapSetSerif(InputMap* map, const char* font, int flag);

// The flags of the entry `font` finds. Without an entry: 0, but -1 for
// monospace and serif. The font "EditControl" is always ignored.
int trvInputMapGetIgnore(const InputMap* map, const char* font);
int trvInputMapGetPreserveLineBreaks(const InputMap* map, const char* font);
int trvInputMapGetSymbol(const InputMap* map, const char* font);
int trvInputMapGetGlyphNames(const InputMap* map, const char* font);
int trvInputMapGetMonospace(const InputMap* map, const char* font);
int trvInputMapGetSerif(const InputMap* map, const char* font);

// The entry's bracket texts, or the map's defaults; both stay the map's. 0.
int trvInputMapGetBrackets(const InputMap* map, const char* font, const char16_t** open, const char16_t** close);

// The entry's output map (the map's own), or null.
OutputMap* trvInputMapGetOutputMap(const InputMap* map, const char* font);

// Sets the entry's hyphen (0 gives '-'); error 3 "Font Map: '<font>'" when
// `font` finds no entry (none is made).
int trvInputMapSetHyphen(InputMap* map, const char* font, char16_t hyphen);

// The entry's hyphen; '-' when it has none or there is no entry.
char16_t trvInputMapGetHyphen(const InputMap* map, const char* font);

// Sets the replacement of `code` in the entry's output map, making the entry
// when none matches (error 4 "trvInputMapSetTable"); the output map's error.
int trvInputMapSetTable(InputMap* map, const char* font, int code, const char16_t* text);

// The replacement of `code` for `font` into `out` of `size` units: its
// length, or -1 when the font has no entry or the code no replacement.
int trvInputMapLookup(const InputMap* map, const char* font, int code, char16_t* out, int size);

// Writes `text` as `font` gives it into [out, end): empty for an ignored font,
// through the entry's output map, or unchanged without an entry. The length,
// or -1 with error 1 when it does not fit with its terminator.
int trvInputMapRun(const InputMap* map, const char* font, char16_t* out, const char16_t* end, const char16_t* text);

// Takes over every entry of `other`, in its order, into the entry its pattern
// finds here (made when none): all flags, the hyphen, the brackets it has and
// its replacements. 0 or the first error.
int trvInputMapMerge(InputMap* map, const InputMap* other);
