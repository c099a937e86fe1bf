#pragma once
// Writing the words of analysed lines: each through the input map (per-font
// character conversion), the word map (whole-word replacements) and the
// style's output map, to the output sinks.
#include <cstdint>

struct LayoutLine;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;
struct WordRec;

// Writes one word's text: 0 or the sinks' error. A word in a font the input
// map ignores writes nothing.
int outputRun(TRVPage* page, TRVStyle* style, const WordRec* word, const char16_t* text, uint8_t marker);

// Writes every word of `line` with outputRun, each after its run markup
// (lineRunMarkups), then closes every markup open: 0 or the first error.
int outputLineRuns(TRVPage* page, TRVStyle* style, const LayoutLine* line);

// A new text (the caller's) of `text` as the current input map gives it for
// the word's font; a copy without an input map; null for a font the map
// ignores (no error), or with error 4.
char16_t* inputMapText(TRVPage* page, const WordRec* word, const char16_t* text);

// Writes `text` with the entries of the lookup list "WordMap" replaced at
// word starts (a replacement's first letter made upper case when the match
// starts with one); with `raw` the replacements are templates. 0, error 1
// "outputViaWordMap" for a remainder of more than 506 characters, or the
// sinks' error.
int outputViaWordMap(const char16_t* text, TRVDoc* doc, TRVStyle* style, int raw);
