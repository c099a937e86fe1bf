#pragma once
// Lookup lists: text files of lines, each a key optionally followed by ':'
// and a replacement (the word map "WordMap" among them). A list is searched
// at word starts of a text, keys matching case-insensitively, whole words,
// with a plural 's' tolerated.
#include <cstdint>

struct LookupList {
  int32_t count;
  char16_t** lines;   // owned array; the lines lie in `text`
  char16_t* text;     // owned: every line, each terminated
  int32_t slashKeys;  // 1 when a key holds '/': then '/' does not end a word
};

// The list of the file's lines in file order (owned by the caller,
// lookupListFree): lines end at CR or LF, and the control characters after a
// line end are skipped, so blank lines give no entry. Null with error 5
// "Failed to open %s - %s" or 4 "Not enough memory for lookup list %s".
LookupList* lookupListRead(const char* path);

// lookupListRead, the lines then sorted by key (case ignored) for searching.
LookupList* lookupListLoad(const char* path);

// Frees the list; null is ignored.
void lookupListFree(LookupList* list);

// The replacement (the text after ':', else the whole line; valid while the
// list lives) of the first word start of `text` at which a key of the sorted
// `list` matches, or null; texts under 2 characters find nothing. With
// `allPositions` every start is tried and the match at the start with the
// most leading capitals (none, the first, the first two) wins, the earlier
// on a tie. `matchStart` and `matchEnd` (each may be null) receive the
// match's start and the start plus the key's length, at most the text's end.
const char16_t* lookupListFind(const char16_t* text, const LookupList* list, int allPositions, int* matchStart,
                               int* matchEnd);

// lookupListFind over all positions, without the positions.
const char16_t* lookupListFindBest(const char16_t* text, const LookupList* list);
