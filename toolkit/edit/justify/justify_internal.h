#pragma once
// The justifier's own records: the paragraph's characters, the lines of a
// configuration and the state of the search.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unicode/ubrk.h>

#include "core/objects/dict.h"
#include "edit/justify/justify.h"

constexpr int kHyphenCode = 45;

// One justification character.
struct JC {
  uint16_t code;    // Unicode through the font; 0xFFFE: none; 45 for an added hyphen
  float width;      // advance with the source character spacing
  float bareWidth;  // advance without character spacing (a line's last character)
  float size;       // the node's font size
  VisObj* node;     // null for an added hyphen
  uint8_t spaceLike;
};

// A word of a line: characters [start, start + length) of the paragraph,
// followed by an added hyphen when `hyphen` is set.
struct JCWord {
  int32_t start;
  int32_t length;
  uint8_t hyphen;
};

struct JWordMetrics {
  float size;
  float width;     // leading spaces and every character that is not space-like
  float trailing;  // the space-like characters after the last other one
  int32_t count;   // leading spaces and characters that are not space-like
  int32_t spaceCount;
};

// The sums over a line's words that setting it reads, kept as words are
// added so that a step of the search does not measure the line again.
struct JLineSums {
  float width;         // W
  float trailing;      // T: of every word but the last
  int32_t spaces;      // S: likewise
  int32_t count;       // N
  float lastTrailing;  // the last word's, counted in T once a word follows
  int32_t lastSpaces;
};

// The scoring of a configuration's lines before a line: their badness
// and what the next line takes on from them.
struct JLinePrefix {
  float total;
  float pendingEmpty;  // the penalty of the empty lines just before
  int32_t hyphenated;  // hyphenated lines
  int32_t emptyRun;    // empty lines just before
};

struct JLine {
  float measure;
  float used;
  float tightest;  // the words' width at the narrowest squeeze: past the measure the line is overfull
  float maxFontSize;
  float baseline;
  std::vector<JCWord> words;
  int hyphenated;
  float wordSqueeze;
  float charSqueeze;
  float charExtra;   // set by setJLine: added to each character
  float spaceExtra;  // and to each inter-word space
  float indent;
  TLine* tline;
  TextGalley* galley;  // the galley it is set in
  uint8_t galleyTop;   // the first line set in its galley: it hangs from the top
  JLineSums sums;
  JLinePrefix before;  // of the lines before it, set as it is added after them
};

// A word of the paragraph from a position, found once: its end (0 while
// not yet found), whether it holds a forced break, and its metrics.
struct JWordEntry {
  int32_t end;
  uint8_t forced;
  uint8_t measured;
  JWordMetrics metrics;
};

// A galley's boxes, read once a paragraph: the search asks for them at
// every word, and the story's galleys stay as they are while it runs.
struct JGalleyBoxes {
  const TextGalley* galley;
  int hasUpright, hasRoom;
  FPRect upright, room;
  TLine* lastLine;
};

struct BestConfigLine {
  int32_t start;  // first character position
  int32_t end;    // after the last
  int hyphenated;
  float badness;  // cumulative
};

// Where a line of the paragraph stood before it is laid out again.
struct JPlace {
  const TextGalley* galley;
  float baseline;
};

struct JustifyState {
  float minWordSqueeze, maxWordSqueeze;
  float minCharSqueeze, maxCharSqueeze;
  int maxHyphenLines;
  int minHyphenWordLength;
  float hyphenPenalty;
  FPJustifyGlyphCallback glyphCallback;
  void* userData;
  FPDict* paraDict;
  const FPName* leadingMode;
  float leading;
  float startIndent, textIndent, endIndent;
  TLine* firstLine;
  float sentinelBaseline;
  int startsParagraph;
  // The paragraph's lines as they stood, and whether its leading is the
  // distance of two of them (not changed since they were set).
  std::vector<JPlace> placesBefore;
  bool leadingShown;
  std::vector<JC> chars;
  int32_t charCount;
  std::vector<char16_t> text;
  UBreakIterator* breakIterator;
  std::vector<JWordEntry> words;             // by first character
  mutable std::vector<JGalleyBoxes> galleys;  // the galleys asked about so far
  int hyphenBudget;
  std::vector<JLine> lines;  // the configuration being searched
  std::vector<JLine> best;   // the best configuration found
  std::vector<BestConfigLine> bestConfig;
  double bestConfigDate;
  float bestBadness;
  char align;
  uint8_t overflowed;
  uint8_t textOverflows;      // a line lies below the last galley
  uint8_t lastFitsVertically;
  uint8_t runsOn;       // the paragraph goes on past the story's end: its last line is set full too (not one word spread)
  uint8_t timeLimited;  // the search stopped at the time limit or its step budget
  int64_t steps;        // calls of the search so far
  // The lowest badness with which the search has reached a line start
  // (position, line count, hyphenated lines, empty lines before it): a
  // later arrival that costs no less has nothing left to find.
  std::unordered_map<uint64_t, float> reached;
  // The break values of the words asked about so far, by their first
  // character; empty for a word without break points.
  std::unordered_map<int32_t, std::vector<int32_t>> hyphenPoints;
  std::vector<std::pair<FPFont*, bool>> hyphenFonts;  // fonts asked whether they show a hyphen
};

// Characters (justify_chars.cpp).
float jcAdvance(VisObj* node, float charSpacing, int code);
// A soft space (0xFFFE) is as wide as its font's space, or as the narrower
// gap its source spacing made: that width in page units, and the word
// spacing that gives the node `width` page units.
float softSpaceWidth(VisObj* node);
float softSpaceWordSpacing(VisObj* node, float width);
// Whether a character sets like a blank (read once into JC::spaceLike).
bool jcIsSpaceLike(const JC& c);
// The paragraph's characters from `first` to `last`, the hyphens of an
// earlier justification left out. 0 or 19 "Nothing to justify".
int createJCFromTLine(JustifyState* js, TLine* first, TLine* last);
// The break iterator over the paragraph's text: 0 or 24 "ICU error %d".
int createJWords(JustifyState* js);
// The word from `position`: false past the end; `*forced` for a word
// holding a forced line break.
bool nextJWord(JustifyState* js, int32_t position, JCWord* word, bool* forced);
JWordMetrics jwordMetrics(const JustifyState* js, const JCWord& word);
// The metrics of a whole word that nextJWord gave, measured once.
const JWordMetrics& nextJWordMetrics(JustifyState* js, const JCWord& word);
float hyphenWidth(const JustifyState* js, const JCWord& word);

// Lines (justify_lines.cpp).
float lineMeasure(const JustifyState* js, const TextGalley* galley, bool isFirst);
JLine createJLine(const JustifyState* js, TLine* tline, bool isFirst);
// The baseline line `index` takes for words of `size`.
float nextBaseline(const JustifyState* js, size_t index, float size);
// Whether that baseline lies at or above the bottom of the line's galley.
bool fitsVertically(const JustifyState* js, size_t index, float size);
// Moves the empty line `index` to the top of the next galley of the story
// with room for `size`: false when there is none.
bool relocateToNextGalley(JustifyState* js, size_t index, float size);
void addJCWordToLine(JustifyState* js, size_t line, const JCWord& word, const JWordMetrics& m);
void newJLineAfter(JustifyState* js, size_t line, float size);
float leadingFor(const JustifyState* js, float size);
// The galley's upright box and the box its lines may fill (fpGalleyGetUprightBox,
// fpGalleyGetRoomBox), as read at the first question of the paragraph.
JGalleyBoxes galleyBoxes(const JustifyState* js, const TextGalley* galley);

// Setting and scoring (justify_set.cpp). setJLine reads the line's running
// sums; setJLineMeasured measures its words afresh (once the hyphens are
// in the page, a hyphen's width is its node's).
bool setJLine(const JustifyState* js, JLine* line);
bool setJLineMeasured(const JustifyState* js, JLine* line);
// A word's metrics added to a line's sums; `follows` when the line has words before it.
void addWordSums(JLineSums* s, const JWordMetrics& m, bool follows);
// The scoring of the lines up to and including `line`, given its `before`.
JLinePrefix prefixAfter(const JustifyState* js, const JLine& line);
// The squeeze and overfull terms of one line's badness.
float jlineBadness(const JustifyState* js, const JLine& line);
// The badness of lines [0, count) of the configuration.
float configBadness(const JustifyState* js, size_t count);
// The badness of lines [0, index] of the configuration.
float cumulativeBadness(const JustifyState* js, size_t index);

// Hyphenation (justify_hyphen.cpp): the best badness of breaking `word`
// with a hyphen on the configuration's last line.
float tryHyphenate(JustifyState* js, int32_t position, const JCWord& word, const JWordMetrics& m);
bool worseThanBest(const JustifyState* js);
// Adds the first i + 1 characters of `word` and a hyphen to configuration
// line `line`, marks it hyphenated and sets it: false when it cannot be set.
bool applyHyphen(JustifyState* js, size_t line, int32_t i, const JCWord& word);

// The search (justify_search.cpp).
float justifySearch(JustifyState* js, int32_t position);
double justifyNow();

// Every line from `first` to `paraEnd` that ends with a break or paragraph
// end gives that mark the size of its largest other character (recorded
// for undo, kind 0x8016) and places it again. 0 or the error.
int resizeLineMarks(TLine* first, TLine* paraEnd);

// The story's lines broken inside a paragraph without a blank at their end
// get a soft space there, so that their words stay apart once re-flowed.
int addLineEndBlanks(TLine* first, TLine* last);

// Writing the best configuration into the story lines from firstLine to
// `last` (js->best, as many story lines as it has lines), the hyphens of an
// earlier justification taken out of the page; `*paraEnd`: the last line.
// 0 or the error code.
int fillStoryLines(JustifyState* js, TLine* last, TLine** paraEnd);
