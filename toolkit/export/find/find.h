#pragma once
// Finding text in a layout document: a search text (with the wildcards
// `*` (any run), `+` (a run of one or more) and `?` (one character) when
// asked), match case and whole word, an optional character format (font,
// size, fill and stroke colour), page ranges with even or odd page
// filters, and a search from a place that wraps round to it. Each match is
// a text-layout selection of a story. Pages are read into stories on first
// use without marking them modified.
#include <cstdint>

#include "edit/layout/text_select.h"

struct FPColour;
struct TRVDoc;
struct TRVFind;

// A search over `doc` for `text` (null: by format only) over every page.
// Null with error 4 "Could not allocate memory for Find".
TRVFind* trvFindCreate(TRVDoc* doc, const char16_t* text, int matchCase, int wholeWord);
// Frees the record (and gives back the page a start took).
void trvFindFree(TRVFind* find);
// Searches pages `firstPage` to `lastPage` (0-based) from their start. 0.
int trvFindReset(TRVFind* find, int32_t firstPage, int32_t lastPage);
// Searches from the character at `position` of `line` on `page`: the rest
// of that story, the stories after it and the pages after it, then from
// the first page round to that page, the stories before the story, and
// the story up to the starting character, where it stops. A null line
// starts at the top of `page`. 0, or error 19 for a page outside the
// document.
int trvFindStartAt(TRVFind* find, int32_t page, TLine* line, int32_t position);
// The search (after trvFindReset) begins on its first page at this
// character, in the story that holds it. 0.
int trvFindSetStartNode(TRVFind* find, VisObj* node);
// Searches the story of `line` from the character at `position` to its
// end, then from its start round to that character. 0, or error 24 without
// a line.
int trvFindSetStory(TRVFind* find, TLine* line, int32_t position);
// Searches only the selection (a copy is kept). 0, or error 4.
int trvFindSetSelection(TRVFind* find, const TLSelect* selection);
// Page filters by page number: even pages only (2, 4, ...) or odd pages only.
void trvFindSetEvenPages(TRVFind* find);
void trvFindSetOddPages(TRVFind* find);
// Reports "Searching page %d...%c" (the page from 1, a spinner character)
// before each page is searched; a non-zero answer cancels the search.
typedef int (*TRVFindProgress)(const char* text, void* userData);
void trvFindSetCallback(TRVFind* find, TRVFindProgress progress, void* userData);
void trvFindSetWildcards(TRVFind* find, int wildcards);
// The caller frees each match before asking for the next: the pages the
// search reads in itself are let go once it moves past them, matched or
// not, so that a search over a long document holds one page at a time.
void trvFindLetMatchedPagesGo(TRVFind* find);
// The wanted format: the font's name (a subset tag ignored; null or empty:
// any), the fill and stroke colours (null: any) or not filled / not
// stroked, the size to a tenth of a point (0: any). 0.
int trvFindSetFormat(TRVFind* find, const char* fontName, const FPColour* fill, int notFilled,
                     const FPColour* stroke, int notStroked, float size);
// The next match (a heap selection the caller frees with free()), or null
// when there is none more (the error status is clear) or on failure.
TLSelect* trvFindNext(TRVFind* find);

// About the last match: its page (0-based), its story's number on that
// page (from 1), its characters' positions in the story (end excluded),
// and the characters of its first and last glyph outside it (a ligature
// matched in part): null-terminated, empty when none.
int32_t trvFindMatchPage(const TRVFind* find);
int32_t trvFindMatchStory(const TRVFind* find);
int32_t trvFindMatchStart(const TRVFind* find);
int32_t trvFindMatchEnd(const TRVFind* find);
const char16_t* trvFindPrefix(const TRVFind* find);
const char16_t* trvFindSuffix(const TRVFind* find);
// How many matches trvFindNext has given.
int32_t trvFindMatchCount(const TRVFind* find);
