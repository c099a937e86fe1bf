/*
 * Steps through a stretch of a story one word at a time. Each call takes the word at the position
 * the last call left, then looks ahead to the next letter and decides at once whether the walk is
 * over. The call that finds the end therefore still returns 1 with its own word, and the call
 * after it returns 0. Position and end flags live in the enumerator between calls.
 */
#include "edit/layout/word_enum.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/text/char_class.h"
#include "edit/layout/lines.h"

int fpTLSeekWordChar(TLWordEnum* words, TLine* line, int32_t index) {
  words->line = line;
  words->index = index;
  while (!isLetterChar(fpTLGetCharCodeAtPos(words->line, words->index)))
    if (!fpTLNextPos(&words->line, &words->index, words->line, words->index)) return 0;
  return 1;
}

TLWordEnum* fpTLEnumWords(TLine* startLine, int32_t startIndex, TLine* endLine, int32_t endIndex) {
  auto* words = static_cast<TLWordEnum*>(trvMalloc(sizeof(TLWordEnum), "fpTLEnumWords"));
  if (!words) return nullptr;
  // With start 10 and end 3 on one line, index 10 already counts as past the end. Holding that
  // line in wrapLine keeps the walk going until it has moved to another line.
  const bool wraps = startLine == endLine && endIndex < startIndex;
  *words = {startLine, startIndex, endLine, endIndex, 0, wraps ? startLine : nullptr, 0, 0};
  return words;
}

namespace {

// The word's selection and text, or both null when it has no text.
void takeWord(TLWordEnum* words, char16_t** text, TLSelect** selection) {
  TLSelect* word = fpTLSelectWordAt(words->line, words->index);
  *text = nullptr;
  *selection = nullptr;
  if (!word) return;
  // The position moves to the word's end even if the word then proves to have no text, so the
  // search for the next letter does not begin at the same place.
  fpTLSelectGetEnd(word, &words->line, &words->index);
  char16_t* chars = fpTLSelectCountChars(word) >= 0 ? fpTLSelectGetText(word) : nullptr;
  if (!chars || !chars[0]) {
    std::free(chars);
    std::free(word);
    return;
  }
  *text = chars;
  *selection = word;
}

void end(TLWordEnum* words, int state) {
  words->ended = 1;
  words->endState = state;
}

}  // namespace

int fpTLNextWord(TLWordEnum* words, char16_t** text, TLSelect** selection, int* endState) {
  *text = nullptr;
  *selection = nullptr;
  if (words->ended) {
    *endState = words->endState;
    return 0;
  }
  takeWord(words, text, selection);
  if (!fpTLSeekWordChar(words, words->line, words->index)) {
    end(words, 0);
  } else {
    if (words->line != words->wrapLine) words->wrapLine = nullptr;
    const bool atEnd = words->line == words->endLine && words->index >= words->endIndex;
    // Catches a walk that stepped from before the end position straight onto another line, where
    // the index can no longer be compared with endIndex.
    const bool past = words->passedEnd && words->line != words->endLine;
    if ((atEnd || past) && words->line != words->wrapLine)
      end(words, 1);
    else if (words->line == words->endLine && words->index < words->endIndex && words->line != words->wrapLine)
      words->passedEnd = 1;
  }
  *endState = words->endState;
  return 1;
}

int fpTLEnumNextWord(TLWordEnum* words, char16_t** text, TLSelect** selection) {
  int endState = 0;
  return fpTLNextWord(words, text, selection, &endState);
}
