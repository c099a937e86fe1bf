#pragma once
// The word cursor: walks a galley chain line by line and word by word, as
// the export writes it, joining words broken at a line end.
#include <cstdint>
#include <string>

struct DItem;
struct LayoutLine;
struct WordRec;

// Flags of the cursor beside its line's flag word.
constexpr uint32_t kCursorLineStart = 0x2000;      // first word of a line
constexpr uint32_t kCursorNextGalley = 0x8000;     // moved on to the chain's next galley
constexpr uint32_t kCursorOtherPage = 0x400000;    // that galley is on another page
constexpr uint32_t kCursorJoinsNext = 0x8000000;   // the word was joined with the next line's first
constexpr uint32_t kCursorJoinedPrev = 0x10000000; // the line break before this word is not written

struct WordCursor {
  uint32_t flags;
  uint8_t marker;      // the current word's mark in its line
  uint8_t done;
  DItem* galley;
  int32_t nextPara;    // index of the next paragraph of the galley
  LayoutLine* line;
  WordRec* word;
  // The current word's text: grows as it must, since a line without spaces
  // (a CJK line) is one long word.
  std::u16string text;
  int32_t wordIndex;   // of the next word in the line
  const char16_t* readPos;  // in the line's text
};

// A cursor before the first word of `galley`.
WordCursor wordCursorStart(DItem* galley);

// Moves to the next line to be written (across the chain): 1, or 0 when
// none is left (the cursor is done).
int nextLine(WordCursor* cursor);

// Moves to the next word, its text copied; with the document's
// de-hyphenation option, a word broken at a line end is joined (its hyphen
// dropped when the de-hyphenation test accepts the word). 1, or 0.
int nextWord(WordCursor* cursor);
