// The right-to-left iterations of a page's analysis ("Hebrew"): the page
// mirrored and its words rebuilt in reading order, the words of each
// galley re-sorted, the Latin runs of lines turned back.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/rtl/bidi_text.h"
#include "analysis/rtl/right_to_left.h"
#include "analysis/words/reading_angle.h"
#include "analysis/words/word_list.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/geometry/quad.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/ravlin/ravlin.h"

namespace {

// Each character stands in one pair only, and mirrorBrackets swaps in both directions, so the
// order within a pair does not matter.
constexpr char16_t kBrackets[][2] = {
    {u'(', u')'},       {u'>', u'<'},       {u'[', u']'},       {u'{', u'}'},       {0x00AB, 0x00BB},
    {0x2018, 0x2019},   {0x201C, 0x201D},   {0x301D, 0x301E},   {0x2032, 0x2035},   {0x2033, 0x2036},
    {0x2034, 0x2037},   {0x2039, 0x203A},   {0x2045, 0x2046},
};

bool hyphen(char16_t c) { return c == u'-' || c == 0xAD || (c >= 0x2010 && c <= 0x2015); }

void mirrorPage(TRVPage* page) {
  QuadSpace* space = page->quadSpace;
  // The check keeps a second call from storing the mirror as its own chained transform, which
  // would lose the one saved before.
  if (space->transform != quadSpaceMirror) {
    space->chained = space->transform;
    space->transform = quadSpaceMirror;
  }
  fpRectMirrorX(space, &page->analysisBox);
}

template <typename Visit>
void eachLine(TRVPage* page, Visit visit) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    const GalleyBody& body = info->items[i]->galley;
    for (int p = 0; p < body.paraCount; ++p) {
      // The flag is read from the first line and drops the whole paragraph.
      if (body.paras[p]->flags & kLineAbsorbed) continue;
      for (LayoutLine* line = body.paras[p]; line; line = line->next) visit(line);
    }
  }
}

// Works out each word's geometry afresh once the page's space has changed. The quad comes first
// because the box is taken from it.
void placeAgain(TRVPage* page) {
  for (int32_t i = 0; i < page->wordCount; ++i) {
    WordRec& word = page->words[i];
    wordUprightQuad(page, &word, &word.quad);
    fpQuadBBox(&word.box, &word.quad);
    word.angle = wordReadingAngle(page, &word);
  }
}


// Turns the run of words [from, to) of the line back, each word's text too,
// its brackets mirrored back as they were (a Latin word's brackets were
// mirrored with its reversal).
void turnRunBack(LayoutLine* line, int from, int to) {
  // The space after the run belongs to its end, not to a word. Turning back words 1 and 2 swaps
  // them, gives the new word 1 a space, and hands the new word 2 the flag that the old word 2 had.
  const uint8_t lastSpace = line->words[to - 1]->spaceAfter;
  for (int i = from; i < to; ++i) {
    reverseText(line->words[i]->text);
    mirrorBrackets(line->words[i]->text);
  }
  std::reverse(line->words + from, line->words + to);
  for (int i = from; i < to - 1; ++i) line->words[i]->spaceAfter = 1;
  line->words[to - 1]->spaceAfter = lastSpace;
}

}  // namespace

void reverseText(char16_t* text) {
  if (text) std::reverse(text, text + wordTextLength(text));
}

void mirrorBrackets(char16_t* text) {
  for (char16_t* c = text; c && *c; ++c)
    for (const auto& pair : kBrackets) {
      // The else-if matters: a second plain test would swap the bracket straight back.
      if (*c == pair[0]) *c = pair[1];
      else if (*c == pair[1]) *c = pair[0];
      else continue;
      break;
    }
}

int isMostlyLatin(const char16_t* text) {
  int latin = 0, other = 0;
  for (const char16_t* c = text; c && *c; ++c) {
    if (hyphen(*c)) continue;
    if (*c < 0x100) ++latin;
    else ++other;
  }
  // A tie is not Latin, nor is a null, empty or hyphen-only text (0 against 0). Digits count as
  // Latin, so "12-3" is 3 to 0.
  return latin > other ? 1 : 0;
}

void wordReverseForRTL(TRVPage* page, WordRec* word) {
  if (!word->text) return;
  // A Latin word is turned round whole, which turnRunBack can undo exactly: "(ab)" reversed is
  // ")ba(" and mirrored "(ba)"; the same two calls on that give "(ab)" again.
  if (isMostlyLatin(word->text)) {
    reverseText(word->text);
    mirrorBrackets(word->text);
    return;
  }
  // Runs the bidirectional algorithm keeps in their own order (digits,
  // Latin letters) stay; the rest is read backwards, brackets mirrored.
  const std::u16string reading = plainLetters(inReadingOrder(word->text, true));
  // A failure here does not stop the page, so its error is cleared lest a later check take it for
  // its own.
  if (wordSetText(page, word, reading.data(), static_cast<int>(reading.size())) != 0) trvClearError();
}

// Builds a new word array by walking the lines in galley order and each line from its last word to
// its first. Words that no visited line holds are not carried over, so the count may fall.
int reorderWords(TRVPage* page) {
  const std::size_t count = static_cast<std::size_t>(page->wordCount);
  // The extra record keeps the request above zero bytes for a page without words.
  auto* words = static_cast<WordRec*>(trvMalloc(sizeof(WordRec) * (count + 1), "New word array"));
  if (!words) return 0;
  std::size_t copied = 0;
  bool overflow = false;
  eachLine(page, [&](LayoutLine* line) {
    for (int i = line->wordCount - 1; i >= 0 && !overflow; --i) {
      if (copied == count) {
        overflow = true;
        break;
      }
      // A plain copy of the record takes the text pointer with it, which is why only the old
      // array, and not the texts, is freed below.
      words[copied] = *line->words[i];
      wordReverseForRTL(page, &words[copied++]);
    }
  });
  if (overflow) {
    std::free(words);
    return 0;
  }
  std::free(page->words);
  page->words = words;
  page->wordCount = static_cast<int32_t>(copied);
  page->wordCapacity = static_cast<int32_t>(count + 1);
  // Needs the new array in place, since it walks `page->words`.
  placeAgain(page);
  return 0;
}

int resortColumns(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i)
    if (int rc = wordListSortBox(page, &info->items[i]->rect)) return rc;
  return 0;
}

void adjustLatinWords(TRVPage* page) {
  eachLine(page, [](LayoutLine* line) {
    int from = -1;
    // Runs one past the last word so that a Latin run reaching the line's end is closed too: with
    // words 1 and 2 of three Latin, `i` = 3 turns back [1, 3).
    for (int i = 0; i <= line->wordCount; ++i) {
      const bool latin = i < line->wordCount && isMostlyLatin(line->words[i]->text);
      if (latin && from < 0) from = i;
      if (!latin && from >= 0) {
        turnRunBack(line, from, i);
        from = -1;
      }
    }
    lineRebuildText(line);
  });
}

// Returns the step to run next. Steps 0 and 1 set `repeatFlag` when they change the word order;
// the Latin step leaves it alone and keeps returning 2. A page with `articleFlag` set skips the
// column sort and goes from step 1 straight to the Latin step.
int rtlStep(int step, TRVPage* page) {
  ProgBar* progress = trvGetProgress();
  switch (step) {
    case 0:
      page->repeatFlag = 1;
      trvProgressMessage(progress, 0, "Re-ordering words");
      // Comes before reorderWords, whose placeAgain must run with the mirror transform already
      // set.
      mirrorPage(page);
      reorderWords(page);
      return 1;
    case 1:
      if (!page->articleFlag) {
        trvProgressMessage(progress, 0, "Re-sorting columns");
        resortColumns(page);
        page->repeatFlag = 1;
        return 2;
      }
      [[fallthrough]];
    case 2:
      trvProgressMessage(progress, 0, "Adjusting Latin words");
      adjustLatinWords(page);
      return 2;
    default:
      return step;
  }
}
