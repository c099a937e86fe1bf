// The texts of lines: joined words, list markers, rules, counts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/galleys/galley_info.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_list.h"
#include "core/base/alloc.h"
#include "core/text/char_class.h"

namespace {

// The extra unit holds the terminator, so an empty text still gives a valid copy. The caller owns
// the result.
char16_t* copyText(const std::u16string& text, const char* tag) {
  auto* copy = static_cast<char16_t*>(trvMalloc(sizeof(char16_t) * (text.size() + 1), tag));
  if (!copy) return nullptr;
  std::memcpy(copy, text.data(), sizeof(char16_t) * text.size());
  copy[text.size()] = 0;
  return copy;
}

bool closesMarker(char16_t c) { return c == u')' || c == u'.' || c == u']'; }

// Letters such as c, d and m are left out, so "c)" is a letter marker while "v)" is a roman one.
bool isRoman(char16_t c) {
  const int lower = toLowerChar(c);
  return lower == 'i' || lower == 'l' || lower == 'v' || lower == 'x';
}

bool isWhite(char16_t c) { return isSpaceChar(c) || c == kWordSeparator; }

// Digits at `text`: their count, their value in `*value` (capped).
int digitsAt(const char16_t* text, int* value) {
  int n = 0;
  *value = 0;
  // The value stops growing once it reaches 1000, so a long number cannot overflow, but each digit
  // is still counted. "12345678" gives the value 1234 and the count 8.
  for (; text[n] >= u'0' && text[n] <= u'9'; ++n) *value = *value < 1000 ? *value * 10 + (text[n] - u'0') : *value;
  return n;
}

// White space (one separator at most) before a text that starts a sentence.
bool spaceThenSentence(const char16_t* text) {
  int separators = 0, n = 0;
  for (; isWhite(text[n]); ++n)
    if (text[n] == kWordSeparator && ++separators > 1) return false;
  // At least one white character is required, so "3Results" does not pass where "3 Results" can.
  return n > 0 && startsCapital(text + n);
}

}  // namespace

// The tests go from the surest form to the weakest and the first match wins. Opening brackets and
// asterisks are skipped, so "(a)" is judged as "a)".
int listMarkerKind(char16_t* text, const WordRec* word) {
  if (!text || !text[0]) return 0;
  text[0] = static_cast<char16_t>(inputMapChar(word ? word->fontName : nullptr, text[0]));
  const char16_t* t = text;
  while (*t == u'(' || *t == u'*' || *t == u'[' || *t == u'{') ++t;
  if (*t == 0x80 || *t == 0xB7 || *t == 0x2022) return 1;
  int value = 0;
  const int digits = digitsAt(t, &value);
  // "12." is a marker; "1998." is not, since a value of 100 or more is more likely a year or a
  // quantity.
  if (digits && closesMarker(t[digits]) && value < 100) return 2;
  int roman = 0;
  while (isRoman(t[roman])) ++roman;
  // Comes before the letter test, so "i." and "v)" are roman. The order of the letters is not
  // checked: any run of the four will do.
  if (roman && closesMarker(t[roman])) return 8;
  if (isLetterChar(t[0]) && closesMarker(t[1])) {
    // "e.g." has its second full stop at t[3] and is no marker. The length is tested first, so a
    // short text is not read past its end.
    const bool abbreviation = wordTextLength(t) > 3 && t[3] == u'.';
    return abbreviation ? 0 : 4;
  }
  // A number without closing punctuation needs a sentence after it and must be at least 2: "2
  // Results" can pass, "1 Results" does not.
  if (digits && value >= 2 && value <= 99 && spaceThenSentence(t + digits)) return 2;
  if (isHyphenChar(t[0]) && spaceThenSentence(t + 1)) return 2;
  return 0;
}

int isRuleText(const char16_t* text) {
  char16_t run = 0;
  int length = 0;
  for (const char16_t* at = text; at && *at; ++at) {
    if (*at == u' ' || *at == kWordSeparator || *at == 0xFFFE) continue;
    const bool ruling = *at == u'-' || *at == u'.' || *at == u'_';
    // A different ruling character starts again at 1, and any other character sets the length to
    // 0. ". . . . ." reaches 5, while "--..." ends at 3.
    length = ruling && *at == run ? length + 1 : ruling ? 1 : 0;
    run = ruling ? *at : 0;
    if (length >= 5) return 1;
  }
  return 0;
}

char16_t* lineText(const LayoutLine* line) {
  std::u16string text;
  for (int i = 0; i < line->wordCount; ++i) {
    const WordRec* word = line->words[i];
    if (word->text) text += word->text;
    // The last word gets a space when another line follows, so the texts of a chain can be put end
    // to end without running words together.
    if (word->spaceAfter || (i == line->wordCount - 1 && line->next)) text += u' ';
    text += kWordSeparator;
  }
  return copyText(text, "Line text");
}

void lineRebuildText(LayoutLine* line) {
  char16_t* text = lineText(line);
  if (!text) return;
  // The old text is overwritten only after lineText has succeeded, and the character count is set
  // to match the cut text.
  int n = 0;
  for (; text[n] && n < kLineMaxChars; ++n) line->text[n] = text[n];
  line->text[n] = 0;
  line->charCount = n;
  std::free(text);
}

char16_t* convertWordBreak(const char16_t* text) {
  std::u16string plain;
  for (const char16_t* at = text; at && *at; ++at)
    if (*at != kWordSeparator) plain += *at;
  return copyText(plain, "convertWordBreak");
}

int lineLastNonSpaceChar(const LayoutLine* line) {
  const int last = lastNonSpaceIndex(line->text);
  return last >= 0 ? line->text[last] : 0;
}

// Counts the places where white space gives way to text, so the result can differ from wordCount:
// one word record with a space inside counts as two.
int lineWordCountByText(const LayoutLine* line) {
  int words = 0;
  bool inWord = false;
  for (int i = 0; i < line->charCount; ++i) {
    const bool white = isWhite(line->text[i]);
    if (!white && !inWord) ++words;
    inWord = !white;
  }
  return words;
}

int chainWordCount(const LayoutLine* first) {
  int words = 0;
  for (const LayoutLine* line = first; line; line = line->next) words += lineWordCountByText(line);
  return words;
}

int chainLineCount(const LayoutLine* first) {
  int lines = 0;
  for (const LayoutLine* line = first; line; line = line->next) ++lines;
  return lines;
}
