#pragma once
// Right-to-left text. With the document's "Hebrew" option a page is read
// right to left: analysed once as left-to-right text, then mirrored, its
// words rebuilt in reading order with their texts reversed, and analysed
// again; a second extra iteration re-sorts the words of each galley and a
// third puts left-to-right runs inside right-to-left lines back in their
// own order. Without the option, a line holding right-to-left letters is
// turned from the order its glyphs stand in into its reading order. The
// embedding levels come from ICU's bidirectional algorithm.
#include <cstdint>

struct LayoutLine;
struct TRVPage;
struct WordRec;

// One right-to-left step of the driver: the next step number (0 mirrors and
// reorders, 1 re-sorts columns, 2 adjusts Latin runs and ends).
int rtlStep(int step, TRVPage* page);

// In place: reversed; each of the 13 bracket pairs swapped for its partner.
void reverseText(char16_t* text);
void mirrorBrackets(char16_t* text);
// More characters below U+0100 (hyphens aside) than at or above it.
int isMostlyLatin(const char16_t* text);

// The steps' work (`rtlStep` runs them).
int reorderWords(TRVPage* page);
void wordReverseForRTL(TRVPage* page, WordRec* word);
int resortColumns(TRVPage* page);
void adjustLatinWords(TRVPage* page);

// Without "Hebrew": every line of the page holding right-to-left letters
// put in reading order (words and their letters; presentation forms made
// plain letters). 0, or error 4.
int readRightToLeftLines(TRVPage* page);
// 1 when the line holds a right-to-left letter.
int lineHasRightToLeft(const LayoutLine* line);
