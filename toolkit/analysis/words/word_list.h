#pragma once
// Building a layout page's word list from its display list, cleaning and
// ordering it, and the word-pair and accent tests that line building uses.
#include <cstddef>
#include <cstdint>

#include "analysis/words/word_rec.h"

struct FPColour;
struct FPObj;
struct FPPage;
struct TRVDoc;
struct TRVPage;
struct VisObj;

// Builds the page's words: collected from its text nodes when the page has
// no word chain yet, then placed in upright space, filtered (outside the
// analysis box, below the smallest size, without a font name or text,
// overprinted duplicates) and ordered. `statisticsOnly` stops after the size
// filter. Words of a display list larger than `textListLimit` bytes are
// collected without their text (statistics for a page not kept after need
// none). 0, or error 4 "Word list".
int wordListBuild(TRVPage* page, int statisticsOnly, std::size_t textListLimit = SIZE_MAX);

// Drops every word that repeats an earlier one in place (same text, font
// and size, every edge within a tenth of the size). 0, or error 4.
int removeOverprint(TRVPage* page);

// Frees the words, their texts and the word chain.
void wordListFree(TRVPage* page);

// Sorts x-y, among themselves, the words lying within `box`; the others
// keep their places. 0, or error 4 "Orig word places" / "Sorted box words".
int wordListSortBox(TRVPage* page, const FPRect* box);

// The x-y order: words overlapping vertically by more than half left to
// right, else top to bottom. Negative, 0 or positive.
int wordXYCompare(const WordRec* a, const WordRec* b);

// 1 when the word runs level: its bottom corners agree within 0.0001.
int wordIsUpright(const WordRec* word);

// The marked content in force at the word's first node (a tag name, a
// property list), or null.
FPObj* wordGetMarkedContent(const WordRec* word);

// The word's quad in the page's upright space, normalised: the corners of
// its glyphs, raised and lowered as their nodes' corners are.
void wordUprightQuad(const TRVPage* page, const WordRec* word, FPQuad* quad);

// The direction of the word's baseline in upright space (WordRec::angle),
// from the up direction of its first node's glyphs: vertical writing,
// whose glyphs stand level while they advance downwards, runs at 0.
float wordReadingAngle(const TRVPage* page, const WordRec* word);

// 1 for a text node that words are read from (not left out of extraction).
int wordNodeUsable(const VisObj* node);
// The text node holding a word's next fragment after `node` (other nodes
// between them passed over); null at a widget or the list's end.
VisObj* wordNextFragment(VisObj* node);
// The font (a name of the font statistics) and size of the word's last
// fragment whose font the statistics know, else the word's own.
void wordLastFont(TRVDoc* doc, const WordRec* word, const char** name, float* size);

// Replaces the word's text with `length` units of `text`: in place when
// they fit, else in the page's word chain. 0, or error 4 "Word list".
int wordSetText(TRVPage* page, WordRec* word, const char16_t* text, int length);

// The text's characters, in units (a null text: 0).
int wordTextLength(const char16_t* text);

// 1 for a combining or spacing accent (and each accent of the composition table).
int isAccentChar(int c);
// The precomposed letter of a base letter and an accent in either order; 0.
int composeAccent(int a, int b);
// The index of the last character that is neither a space nor kWordSeparator; -1.
int lastNonSpaceIndex(const char16_t* text);
// 1 when the input map keeps the space of the word's font a space.
int wordHasPlainSpace(const WordRec* word);
// The hyphen of the font by the input map in force ('-' without one).
int inputMapHyphen(const char* fontName);
// `c` through the input map entry of `fontName` (itself when none maps it).
int inputMapChar(const char* fontName, int c);

// Pair tests of a word and the one after it on a line: touching (the gap
// from -size to 0), overlapping vertically by at least half, of one size.
int wordsAccentJoin(const WordRec* first, const WordRec* second);
int wordsLigatureSpace(const WordRec* first, const WordRec* second);
// Moves the composed letter of the first word's last and the second word's
// first character into the second word: 1 when it did.
int wordsComposeAccent(WordRec* first, WordRec* second);

// The page's text nodes cut into words at spaces and joined where their
// pieces touch; texts in the word chain, or none when the page's display
// list takes more than `textListLimit` bytes (unless links the export writes
// may cut the words). 0, or error 4 "Word list".
int wordListCollect(TRVPage* page, std::size_t textListLimit);

// A text node's paint colour as its device components (grey, RGB or CMYK),
// near-white darkened with `clamp`: their count, 0 when the colour cannot
// be converted.
int textColourComponents(FPPage* page, VisObj* node, FPColour* components, int clamp);
// 0xRRGGBB of a text node's paint colour, near-white darkened with `clamp`.
uint32_t getTextColourRGB(FPPage* page, VisObj* node, int clamp);
