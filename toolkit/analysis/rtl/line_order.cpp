// A line holding right-to-left letters put in its reading order: its
// words, and the letters of each, in the order the bidirectional
// algorithm reads the glyphs that stand from left to right.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/rtl/bidi_text.h"
#include "analysis/rtl/right_to_left.h"
#include "analysis/words/word_list.h"
#include "core/base/error_status.h"
#include "core/text/char_class.h"

namespace {

struct Piece {
  WordRec* word;
  float gap;
  float offset;
  uint8_t mark;
  int32_t first;  // where it starts in reading order
  std::size_t length;
};

// The line's words as one text, a space between words set apart, and
// where each word's characters start; `separators` marks those spaces.
std::u16string visualText(const LayoutLine* line, std::vector<std::size_t>* starts, std::vector<bool>* separators) {
  std::u16string visual;
  for (int i = 0; i < line->wordCount; ++i) {
    starts->push_back(visual.size());
    if (line->words[i]->text) visual += line->words[i]->text;
    separators->resize(visual.size(), false);
    if (i + 1 < line->wordCount && line->words[i]->spaceAfter) {
      visual += u' ';
      separators->push_back(true);
    }
  }
  starts->push_back(visual.size());
  return visual;
}

bool mostlyRightToLeft(const std::u16string& text) {
  int rtl = 0, ltr = 0;
  for (char16_t c : text) {
    if (isRightToLeftChar(c)) ++rtl;
    else if (isLetterChar(c)) ++ltr;
  }
  return rtl >= ltr;
}

// Where the word starts in reading order: the first of its letters and
// digits there (a bracket or mark of it may be read at the far end of a
// run), or of any of its characters when it has none.
int32_t readingStart(const std::u16string& visual, const std::vector<int32_t>& places, std::size_t from,
                     std::size_t to) {
  int32_t any = INT32_MAX, strong = INT32_MAX;
  for (std::size_t c = from; c < to; ++c) {
    any = std::min(any, places[c]);
    if (isLetterChar(visual[c]) || isDigitChar(visual[c]) || isRightToLeftChar(visual[c])) strong = std::min(strong, places[c]);
  }
  return strong != INT32_MAX ? strong : any;
}

// The words are put in the order they are read, and the reading text is
// dealt out to them in that order, each keeping its length: a word whose
// bracket is read at the other end of a run gets the characters read in
// its place, so that no character is given twice.
int reorderLine(TRVPage* page, LayoutLine* line) {
  std::vector<std::size_t> starts;
  std::vector<bool> separators;
  const std::u16string visual = visualText(line, &starts, &separators);
  const bool rightToLeft = mostlyRightToLeft(visual);
  std::vector<int32_t> places;
  std::vector<uint8_t> reversed;
  if (!readingOrder(visual, rightToLeft, &places, &reversed)) return 0;
  const std::u16string reading = inReadingOrder(visual, rightToLeft);
  std::vector<bool> separatorAt(reading.size(), false);
  for (std::size_t c = 0; c < visual.size(); ++c)
    if (separators[c]) separatorAt[static_cast<std::size_t>(places[c])] = true;
  std::vector<Piece> pieces;
  for (int i = 0; i < line->wordCount; ++i) {
    const std::size_t from = starts[static_cast<std::size_t>(i)];
    const std::size_t length = static_cast<std::size_t>(wordTextLength(line->words[i]->text));
    const int32_t first = length ? readingStart(visual, places, from, from + length) : static_cast<int32_t>(reading.size()) + i;
    pieces.push_back({line->words[i], line->gaps[i], line->offsets[i], line->marks[i], first, length});
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    while (at < reading.size() && separatorAt[at]) ++at;
    std::u16string text;
    for (; text.size() < piece.length && at < reading.size(); ++at)
      if (!separatorAt[at]) text += reading[at];
    text = plainLetters(text);
    if (int rc = wordSetText(page, piece.word, text.data(), static_cast<int>(text.size()))) return rc;
    piece.word->spaceAfter = i + 1 < pieces.size() && at < reading.size() && separatorAt[at] ? 1 : 0;
    line->words[i] = piece.word;
    line->gaps[i] = piece.gap;
    line->offsets[i] = piece.offset;
    line->marks[i] = piece.mark;
  }
  lineRebuildText(line);
  return 0;
}

}  // namespace

int lineHasRightToLeft(const LayoutLine* line) {
  for (int i = 0; i < line->wordCount; ++i)
    for (const char16_t* c = line->words[i]->text; c && *c; ++c)
      if (isRightToLeftChar(*c)) return 1;
  return 0;
}

int readRightToLeftLines(TRVPage* page) {
  for (DItem* item = page->paraInfos; item; item = item->next)
    for (LayoutLine* line = item->para.first; line; line = line->next)
      if (lineHasRightToLeft(line))
        if (int rc = reorderLine(page, line)) return rc;
  return 0;
}
