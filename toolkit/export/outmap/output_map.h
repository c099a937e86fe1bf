#pragma once
// Output character maps: single UTF-16 characters replaced by texts on their
// way out ("<" to "&lt;", a ligature to its letters), with an optional case
// change of the text written through the map.
#include <cstdint>

struct Nozzle;

constexpr int kOutputMapDirectSlots = 256;
constexpr int kOutputMapExtraCapacity = 255;

struct OutputMap {
  // Replacement texts (owned, terminated) of the codes 0 to 255; null: none.
  char16_t* direct[kOutputMapDirectSlots];
  // Codes of 256 and above: each an owned text whose first unit is the code
  // and whose other units are the replacement; searched in insertion order.
  char16_t* extra[kOutputMapExtraCapacity];
  int32_t extraCount;
  int32_t caseMode;   // 0 none, 1 upper, 2 lower, 3 capitals at word starts
  int32_t caseState;  // mode 3's state carried between texts (1: at a word start)
};

// A new empty map owned by the caller (trvOutputMapFree) in which U+FFFE
// maps to " ". Null with error 4 "OutputMap".
OutputMap* trvOutputMapCreate();

// A new map (as trvOutputMapCreate) that writes the ligatures U+FB00 to
// U+FB06, OE, oe, AE and ae as their letters and U+2019 as "'"; null with
// the error set.
OutputMap* trvOutputMapCreateLigatures();

// Frees the map and its texts; null is ignored.
void trvOutputMapFree(OutputMap* map);

// Sets the replacement of `code` to a copy of `text`; a null text clears it.
// 0; error 28 "Max number of Unicode mapping exceeded" when a new code of 256
// or above finds 255 in use; error 24 "Character code out of range" outside
// 0 to 0xFFFF; 4 when the copy fails (the map unchanged).
int trvOutputMapSet(OutputMap* map, int code, const char16_t* text);

// trvOutputMapSet from an 8-bit text (each byte one character). A text of
// 100 characters or more: error 28 "CHAR MAP entry too long", nothing changed.
int trvOutputMapSetC(OutputMap* map, int code, const char* text);

// Copies the replacement of `code`, cut to size - 1 units and terminated,
// into `out`; its length, or -1 when the code has none.
int trvOutputMapLookup(const OutputMap* map, int code, char16_t* out, int size);

// Writes `text` through the map (null: unchanged) into the units from `out`
// up to `end` (excluded): the case change first, then each character as its
// replacement (U+FFFD as code 0's) or itself. The length written; -1 with
// error 1 "Output mapping ran out of space" when it and its terminator do not
// fit (nothing shorter is given as a result).
int trvOutputMapText(OutputMap* map, char16_t* out, const char16_t* end, const char16_t* text);

// A new text (the caller's) of `text` with every character replaced by its
// replacement cut to 11 units; no case change. Null with error 4.
char16_t* trvOutputMapString(const OutputMap* map, const char16_t* text);

// Writes `text` to `sink`: without a map whole through its write-text
// callback; with one case-changed, then each character as its replacement
// (U+FFFD as code 0's) through write-text, or itself through write-character
// (a surrogate pair through write-text, so that it stays one character). 0,
// or -1 when the sink fails.
int trvOutputMapWrite(OutputMap* map, Nozzle* sink, const char16_t* text);

// Modes 0 to 3 (the case state goes to 1); else error 24 "Case mode invalid".
int trvOutputMapSetCaseMode(OutputMap* map, int mode);

// The next text starts at a word start for case mode 3.
void trvOutputMapResetCase(OutputMap* map);

// Every replacement of `source` set in `target` (the direct ones first); 0 or
// the first error of trvOutputMapSet.
int trvOutputMapMerge(OutputMap* target, const OutputMap* source);
