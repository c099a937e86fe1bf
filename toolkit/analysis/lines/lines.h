#pragma once
// Building text lines: adding words, starting lines, deciding whether a
// word that did not join the current line continues its paragraph, and the
// questions later passes ask of lines and chains of lines.
#include <cstdint>

#include "analysis/lines/layout_line.h"

struct FPObj;

// A new line holding `word`, linked after the page's current line and made
// current; it takes the current line's owner. Null with error 4
// "createNewLine".
LayoutLine* createNewLine(TRVPage* page, WordRec* word);

// Adds a word at the end of the line (nothing past 120 words or 498
// characters): its gap, offset and mark, the separator and a space where
// the words stand apart, accents and ligatures joined.
void lineAddWord(LayoutLine* line, WordRec* word);

// Puts a word in front of the line (a raised prefix): 1 when it did.
int prependWord(WordRec* word, LayoutLine* line);

// 1 when `word` starts a new paragraph, 0 when it continues the current one
// on a new line; the reason bits (kLineIndent ...) go to `*reason`.
int lineBreakDecision(TRVPage* page, WordRec* word, uint32_t* reason, int inTable);

// The normalised box of a line, and of a chain from `first`.
void lineBox(const LayoutLine* line, FPRect* out);
// The direction its text runs (its first word's angle) and its box turned
// so that the text runs level (analysis/words/reading_angle.h).
float lineAngle(const LayoutLine* line);
void lineLevelBox(const LayoutLine* line, FPRect* out);
FPRect lineLevel(const LayoutLine* line);
void lineChainGetBBox(FPRect* out, const LayoutLine* first);

// A new text (tag "Line text", caller frees) of the line's words, each
// followed by a space where one was put and a separator; null with error 4.
char16_t* lineText(const LayoutLine* line);
// The line's text made again from its words (lineText), cut to 498
// characters; left as it was when memory runs out.
void lineRebuildText(LayoutLine* line);
// A copy without the separators (tag "convertWordBreak"); null with error 4.
char16_t* convertWordBreak(const char16_t* text);
// Drops a space that ends the current line's text.
void lineTrimTrailingSpace(TRVPage* page);
// The last character of the text that is neither a space nor a separator; 0.
int lineLastNonSpaceChar(const LayoutLine* line);

float lineDominantSize(const LayoutLine* line);
int lineWordCountByText(const LayoutLine* line);
int chainWordCount(const LayoutLine* first);
int chainLineCount(const LayoutLine* first);
int chainAllBold(const LayoutLine* first);
int chainHangingIndent(const LayoutLine* first);
int lineIsVertical(const LayoutLine* line);

// List marker kinds of a text: 1 bullet, 2 number, 4 letter, 8 roman; 0.
// The first character is replaced by what the input map makes of it.
int listMarkerKind(char16_t* text, const WordRec* word);
// listMarkerKind on a copy of the text, which stays as it is.
int textMarkerKind(const char16_t* text, const WordRec* word);
// 1 for five equal "-", "." or "_" in a row (spaces between ignored).
int isRuleText(const char16_t* text);

// The gap between two lines in line heights.
float lineGapInLines(uint32_t flags, const FPRect* upper, const FPRect* lower, float size);

// 1 when the two structure elements lie in one "P" element; -1 when one is missing.
int sameStructureParagraph(TRVPage* page, const FPObj* a, const FPObj* b);

// The current chain (from the page's first line to its current line) as
// line building asks about it: its box, its line count, and whether its
// later lines all start 5 or more right of its first (a hanging indent).
struct ChainShape {
  FPRect box;
  FPRect level;  // the box turned level with the chain's text
  int32_t lines;
  bool hangingIndent;
};
ChainShape currentChainShape(TRVPage* page);

void lineChainFree(LayoutLine* first);
// The page has no current chain: the sentinel's next is null and is current.
void lineListReset(TRVPage* page);

// The angle of the word's text in degrees.
double wordTextAngle(const WordRec* word);
