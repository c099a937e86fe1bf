// De-hyphenation at line ends as the export writes words.
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_dictionary.h"
#include "analysis/words/word_rec.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"
#include "export/textout/dehyphen_join_internal.h"

namespace {

constexpr char16_t kSoftHyphen = 0xAD;

char16_t fontHyphen(const char* font) { return trvInputMapGetHyphen(trvGetInputMap(), font); }

bool isBreakHyphen(char16_t c, char16_t hyphen) { return c == hyphen || c == u'-' || c == kSoftHyphen; }

bool endsWithHyphen(const std::u16string& text, char16_t hyphen) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return end > 0 && isBreakHyphen(text[end - 1], hyphen);
}

// The line's text ends with a hyphen, or the line builder marked it.
bool lineHyphenated(const LayoutLine* line) {
  if (line->flags & kLineHyphenJoined) return true;
  std::u16string text(line->text);
  while (!text.empty() && (text.back() == kWordSeparator || text.back() == u' ')) text.pop_back();
  return endsWithHyphen(text, fontHyphen(line->currentFont));
}

// The next line of the chain as the cursor would reach it, with no trace
// of the look left behind.
const LayoutLine* peekNextLine(const WordCursor& cursor) {
  TRVDoc* doc = cursor.galley->owner->doc;
  const uint32_t flags = doc->flags;
  const int32_t page = doc->currentPage;
  DItem* successor = cursor.galley->galley.chainNext;
  const uint8_t successorWritten = successor ? successor->written : 0;
  doc->flags &= ~kDocDehyphenation;
  WordCursor copy = cursor;
  const LayoutLine* next = nextLine(&copy) ? copy.line : nullptr;
  doc->flags = flags;
  doc->currentPage = page;
  if (successor) successor->written = successorWritten;
  return next;
}

// The letters at the start of the line's text.
std::u16string leadingLetters(const LayoutLine* line) {
  const char16_t* at = line->text;
  while (*at == kWordSeparator) ++at;
  std::u16string letters;
  for (; *at && isLetterChar(*at); ++at) letters += *at;
  return letters;
}

// The trailing letters of the word with the hyphens and separators after
// them, the hyphens then stripped; empty when the word ends in no letter.
std::u16string trailingLetters(const std::u16string& word, char16_t hyphen) {
  std::size_t end = word.size();
  while (end > 0 && (isBreakHyphen(word[end - 1], hyphen) || word[end - 1] == u' ' || word[end - 1] == kWordSeparator))
    --end;
  std::size_t start = end;
  while (start > 0 && isLetterChar(word[start - 1])) --start;
  return word.substr(start, end - start);
}

// Marks the word that holds the line's last hyphen as joined.
void markHyphenWord(LayoutLine* line) {
  int word = 0, marked = -1;
  for (const char16_t* at = line->text; *at; ++at) {
    if (*at == kWordSeparator) ++word;
    else if (*at == u'-' || *at == kSoftHyphen) marked = word;
  }
  if (marked >= 0 && marked < line->wordCount) line->words[marked]->hyphenMark = 1;
}

void stripBreak(std::u16string* text, char16_t hyphen) {
  while (!text->empty() && (isBreakHyphen(text->back(), hyphen) || text->back() == u' ')) text->pop_back();
}

void dehyphenateWord(WordCursor* cursor) {
  const LayoutLine* next = peekNextLine(*cursor);
  if (!next) return;
  const char* endFont = cursor->line->currentFont;
  const char16_t hyphen = fontHyphen(endFont);
  const std::u16string left = trailingLetters(cursor->text, hyphen);
  if (left.empty()) return;
  if (hyphen != fontHyphen(next->startFont)) return;
  const std::u16string right = leadingLetters(next);
  if (dehyphenate(left.c_str(), right.c_str(), endFont, next->startFont)) {
    stripBreak(&cursor->text, hyphen);
    markHyphenWord(cursor->line);
  }
  cursor->flags |= kCursorJoinsNext;
}

}  // namespace

void joinAtLineEnd(WordCursor* cursor) {
  LayoutLine* line = cursor->line;
  const char16_t hyphen = fontHyphen(line->currentFont);
  const int32_t taken = cursor->wordIndex;
  if (taken == line->wordCount) {
    if ((line->flags & kLineHyphenJoined) || endsWithHyphen(cursor->text, hyphen)) dehyphenateWord(cursor);
    return;
  }
  if (taken != line->wordCount - 1 || cursor->text.empty() || cursor->text.back() == u' ' ||
      cursor->word->spaceAfter || !lineHyphenated(line))
    return;
  // A lone hyphen after the word: taken into it.
  const char16_t* at = cursor->readPos;
  while (*at == kWordSeparator) ++at;
  const char16_t* end = at;
  while (*end && *end != kWordSeparator) ++end;
  if (end - at > 1) return;
  cursor->text.append(at, end);
  cursor->readPos = end;
  ++cursor->wordIndex;
  dehyphenateWord(cursor);
}
