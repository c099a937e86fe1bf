// Putting words on lines.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/reading_angle.h"
#include "analysis/words/word_list.h"
#include "core/base/alloc.h"
#include "core/geometry/quad.h"
#include "core/ravlin/ravlin.h"

namespace {

// Gaps up to the size over this need no space.
constexpr float kDefaultGapRatio = 8.9f;

// The limit is given in tenths: 50 means a ratio of 5.0, and 0 means the default. At the default,
// size 12 allows a gap of about 1.35 without a space.
float gapRatio() {
  const int limit = trvGetLimit(kLimitFontSizeGapRatio);
  return limit ? static_cast<float>(limit) * 0.1f : kDefaultGapRatio;
}

// Drops the unit silently when the line is full. The terminator is written after each unit, so
// `text` needs room for one more than kLineMaxChars.
void append(LayoutLine* line, char16_t unit) {
  if (line->charCount >= kLineMaxChars) return;
  line->text[line->charCount++] = unit;
  line->text[line->charCount] = 0;
}

bool endsWith(const LayoutLine* line, char16_t unit) {
  return line->charCount > 0 && line->text[line->charCount - 1] == unit;
}

// A space before the separator that ends the text.
void addSpace(LayoutLine* line) {
  // The separator stays last, so the space belongs to the word before it: "ab" and separator
  // become "ab", space, separator. On a full line the final append is dropped and the text ends in
  // the space.
  if (!endsWith(line, kWordSeparator)) return append(line, u' ');
  line->text[line->charCount - 1] = u' ';
  append(line, kWordSeparator);
}

// The word's text after an accent moved out of the previous word: the line
// loses what followed that word's last kept character, and a word left
// empty leaves the line.
void dropComposedChar(LayoutLine* line) {
  while (line->charCount > 0 && (endsWith(line, kWordSeparator) || endsWith(line, u' '))) --line->charCount;
  // The loop above has removed the trailing separators and spaces, so this takes off the character
  // that was composed.
  if (line->charCount > 0) --line->charCount;
  line->text[line->charCount] = 0;
  WordRec* previous = line->words[line->wordCount - 1];
  if (lastNonSpaceIndex(previous->text) < 0) --line->wordCount;
  // An emptied line gets no separator, so its text does not begin with one.
  if (line->charCount > 0) append(line, kWordSeparator);
}

// Joins the word with the line's last one where they touch: an overprinted
// single character is dropped (false), accents compose, a space after a
// ligature goes.
bool joinTouching(LayoutLine* line, WordRec* word) {
  // Null for the first word of a line; the overprint test asks for exactly one word and so does
  // not read through it.
  WordRec* previous = line->wordCount > 0 ? line->words[line->wordCount - 1] : nullptr;
  // Catches a letter printed twice almost in place. For a letter 8 wide the two left edges may
  // differ by at most 1.
  if (line->wordCount == 1 && wordTextLength(previous->text) == 1 && wordTextLength(word->text) == 1 &&
      previous->text[0] == word->text[0] && std::fabs(word->box.left - line->quad.p[0].x) <= (word->box.right - word->box.left) / 8)
    return false;
  if (!previous) return true;
  // Composing is tried first. Otherwise the leading space is removed by moving the rest of the
  // text one unit left; the count equals the old length, so the terminator moves along. This
  // changes the word itself, and the caller appends the changed text.
  if (wordsComposeAccent(previous, word)) dropComposedChar(line);
  else if (wordsLigatureSpace(previous, word)) std::memmove(word->text, word->text + 1, sizeof(char16_t) * wordTextLength(word->text));
  return true;
}

// Called for words without a mark, so currentSize and currentFont keep describing the last plain
// word. sizeSum weighs each size by the word's length plus one for its separator.
void takeFont(LayoutLine* line, const WordRec* word) {
  const char* name = nullptr;
  wordLastFont(line->page->doc, word, &name, &line->currentSize);
  std::strncpy(line->currentFont, name ? name : "", kLineFontNameSize - 1);
  // charCount does not include this word yet. On a fresh line startSize is 0, so the first plain
  // word normally sets the starting font and size.
  if (line->currentSize != line->startSize && line->charCount < 2) {
    std::memcpy(line->startFont, line->currentFont, kLineFontNameSize);
    line->startSize = line->currentSize;
  }
  line->sizeSum += static_cast<float>(wordTextLength(word->text) + 1) * line->currentSize;
}

void appendText(LayoutLine* line, const char16_t* text) {
  for (const char16_t* at = text; at && *at && line->charCount < kLineMaxChars; ++at) append(line, *at);
}

}  // namespace

// The gap and offset are measured against the line as it was, so the quad is merged only
// afterwards. A word that joinTouching rejects is left out, though the separator has been added by
// then; the endsWith test keeps the next word from adding a second one.
void lineAddWord(LayoutLine* line, WordRec* word) {
  if (line->wordCount >= kLineMaxWords || line->charCount > kLineMaxChars) return;
  // This is the size of the last plain word before this one. On a new line it is 0 and so is the
  // gap, which sends the first word through joinTouching with nothing to join.
  const float gapLimit = line->currentSize / gapRatio();
  // Text at an angle is measured along its own baseline.
  FPRect lineLevel, wordLevel;
  levelQuadBox(&word->quad, word->angle, &wordLevel);
  if (line->wordCount) lineLevelBox(line, &lineLevel);
  const float lineEnd = word->angle != 0 ? lineLevel.right : std::fmin(line->quad.p[2].x, line->quad.p[3].x);
  const float gap = line->wordCount ? wordLevel.left - lineEnd : 0;
  word->spaceAfter = 0;
  if (line->wordCount > 0 && !endsWith(line, kWordSeparator)) append(line, kWordSeparator);
  // A subscript word is neither joined nor set off by a space, whatever its gap.
  if (!(word->mark & kWordSubscript)) {
    // At size 12 and the default ratio a gap of 1 joins and a gap of 3 gets a space. A vertical
    // line that already has three characters, separators included, takes the space branch at any
    // gap.
    if (gap <= gapLimit && (line->charCount < 3 || !lineIsVertical(line))) {
      if (!joinTouching(line, word)) return;
    } else if (line->wordCount > 0 && !endsWith(line, u' ')) {
      addSpace(line);
      // lineText builds the text from the words alone, so the space has to be recorded on the word
      // to survive a rebuild.
      line->words[line->wordCount - 1]->spaceAfter = 1;
    }
  }
  // Read only now, because joining an accent may have taken the previous word off the line; the
  // new word then fills its slot.
  const int n = line->wordCount;
  line->gaps[n] = gap;
  line->offsets[n] = n ? wordLevel.left - (word->angle != 0 ? lineLevel.left : line->quad.p[0].x) : 0;
  if (word->mark == 0) takeFont(line, word);
  line->words[n] = word;
  line->marks[n] = word->mark;
  appendText(line, word->text);
  if (n == 0) line->quad = word->quad;
  else fpQuadMerge(&line->quad, &line->quad, &word->quad);
  line->wordCount = n + 1;
}

// page->currentLine must be set, if only to the sentinel that lineListReset puts there, since the
// owner and the link come from it. The memory is cleared before lineAddWord runs because that
// relies on zero counts.
LayoutLine* createNewLine(TRVPage* page, WordRec* word) {
  auto* line = static_cast<LayoutLine*>(trvMalloc(sizeof(LayoutLine), "createNewLine"));
  if (!line) return nullptr;
  std::memset(line, 0, sizeof *line);
  line->page = page;
  lineAddWord(line, word);
  std::memcpy(line->startFont, line->currentFont, kLineFontNameSize);
  line->quad = word->quad;
  line->owner = page->currentLine->owner;
  // When the current line is the sentinel, this makes the new line lineHead.next, which
  // lineBreakDecision reads as the start of the chain.
  page->currentLine->next = line;
  page->currentLine = line;
  ++page->lineCount;
  page->lineStarted = 1;
  // A line of a single character may be an initial. When the document is shattered each word
  // stands alone, so the length says nothing.
  if (line->charCount == 1 && !(page->doc->flags & kDocShatter)) page->initialPending = 1;
  return line;
}

// Checks for room first and returns 0 with the line unchanged when the word or its separator will
// not fit. The line's starting and current fonts are not touched.
int prependWord(WordRec* word, LayoutLine* line) {
  const int length = wordTextLength(word->text);
  if (line->wordCount >= kLineMaxWords - 1 || line->charCount + length + 1 > kLineMaxChars) return 0;
  // The old text moves right by the word and one separator, its terminator included, before the
  // word is copied into the room made.
  std::memmove(line->text + length + 1, line->text, sizeof(char16_t) * (line->charCount + 1));
  std::memcpy(line->text, word->text, sizeof(char16_t) * length);
  line->text[length] = kWordSeparator;
  line->charCount += length + 1;
  const int n = line->wordCount;
  std::memmove(line->words + 1, line->words, sizeof(WordRec*) * n);
  std::memmove(line->gaps + 1, line->gaps, sizeof(float) * n);
  std::memmove(line->offsets + 1, line->offsets, sizeof(float) * n);
  std::memmove(line->marks + 1, line->marks, n);
  FPRect box;
  lineBox(line, &box);
  line->words[0] = word;
  line->gaps[0] = line->offsets[0] = 0;
  line->marks[0] = word->mark;
  if (n > 0) line->gaps[1] = box.right - word->box.right;
  // The same weight as in takeFont, so the sum stays in step with the text.
  line->sizeSum += word->size * static_cast<float>(length + 1);
  fpQuadMerge(&line->quad, &line->quad, &word->quad);
  line->wordCount = n + 1;
  line->flags |= kLineParaBreak;
  return 1;
}

// Removes a single space. A space that still has a separator behind it stays, and the sentinel is
// skipped because it is not a real line.
void lineTrimTrailingSpace(TRVPage* page) {
  LayoutLine* line = page->currentLine;
  if (line == &page->lineHead || !endsWith(line, u' ')) return;
  line->text[--line->charCount] = 0;
}

void lineChainFree(LayoutLine* first) {
  for (LayoutLine* line = first; line;) {
    // Read before the free, since the line's memory is gone after it. The words are not freed, and
    // the page's pointers into the chain are left as they are.
    LayoutLine* next = line->next;
    std::free(line);
    line = next;
  }
}

// Frees nothing: whoever still needs the old lines must hold them by now. createNewLine can then
// link the next line to the sentinel as it would to any other line.
void lineListReset(TRVPage* page) {
  page->lineHead.next = nullptr;
  page->currentLine = &page->lineHead;
  page->chainSummary = {};
}
