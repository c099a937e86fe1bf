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
  int32_t first;  // its first place in reading order
  std::u16string text;
  bool spaceAfter;
};

// The line's words as one text, a space between words set apart, and
// where each word's characters start.
std::u16string visualText(const LayoutLine* line, std::vector<std::size_t>* starts) {
  std::u16string visual;
  for (int i = 0; i < line->wordCount; ++i) {
    starts->push_back(visual.size());
    if (line->words[i]->text) visual += line->words[i]->text;
    if (i + 1 < line->wordCount && line->words[i]->spaceAfter) visual += u' ';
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


int reorderLine(TRVPage* page, LayoutLine* line) {
  std::vector<std::size_t> starts;
  const std::u16string visual = visualText(line, &starts);
  std::vector<int32_t> places;
  std::vector<uint8_t> reversed;
  if (!readingOrder(visual, mostlyRightToLeft(visual), &places, &reversed)) return 0;
  const std::u16string reading = inReadingOrder(visual, mostlyRightToLeft(visual));
  std::vector<Piece> pieces;
  for (int i = 0; i < line->wordCount; ++i) {
    const std::size_t from = starts[static_cast<std::size_t>(i)];
    std::size_t to = from + static_cast<std::size_t>(wordTextLength(line->words[i]->text));
    Piece piece{line->words[i], line->gaps[i], line->offsets[i], line->marks[i], INT32_MAX, u"", false};
    int32_t last = -1;
    for (std::size_t c = from; c < to; ++c) {
      piece.first = std::min(piece.first, places[c]);
      last = std::max(last, places[c]);
    }
    if (last >= piece.first) piece.text = reading.substr(static_cast<std::size_t>(piece.first), static_cast<std::size_t>(last - piece.first + 1));
    piece.spaceAfter = last + 1 < static_cast<int32_t>(reading.size()) && reading[static_cast<std::size_t>(last + 1)] == u' ';
    if (piece.first == INT32_MAX) piece.first = static_cast<int32_t>(reading.size()) + i;
    pieces.push_back(piece);
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const std::u16string text = plainLetters(piece.text);
    if (int rc = wordSetText(page, piece.word, text.data(), static_cast<int>(text.size()))) return rc;
    piece.word->spaceAfter = piece.spaceAfter && i + 1 < pieces.size() ? 1 : 0;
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
