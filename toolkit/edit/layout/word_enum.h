#pragma once
// Walking the words of a range of a story, one selection a word, for the
// spelling check.
#include <cstdint>

#include "edit/layout/text_select.h"

struct TLWordEnum {
  TLine* line;       // the current position
  int32_t index;
  TLine* endLine;
  int32_t endIndex;
  int32_t passedEnd;
  TLine* wrapLine;   // the start line while a range that ends before its start on that line is left
  int32_t ended;     // 1 once the walk is over
  int32_t endState;  // then: 1 the end position was reached, 0 the story ran out
};

// A new enumerator (tag "fpTLEnumWords", freed with free()); null with error 4.
TLWordEnum* fpTLEnumWords(TLine* startLine, int32_t startIndex, TLine* endLine, int32_t endIndex);

// Moves the enumerator to the position and on to the next letter: 1, or 0
// when the story runs out first.
int fpTLSeekWordChar(TLWordEnum* words, TLine* line, int32_t index);

// The next word: its text (heap, caller frees) and selection (caller
// frees), both null when there is none at the position. 1 while the walk
// was still running; 0 once it is over, with `*endState` 1 when it reached
// the end position and 0 when the story ran out.
int fpTLNextWord(TLWordEnum* words, char16_t** text, TLSelect** selection, int* endState);

// The next word as the spelling check takes it: false once the walk is
// over (both outs null); else its text and selection, both null where the
// position held no word.
int fpTLEnumNextWord(TLWordEnum* words, char16_t** text, TLSelect** selection);
