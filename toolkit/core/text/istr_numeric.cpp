/*
 * Tells whether a text reads like a number by looking at its letters, not its digits. After
 * leading blanks and one pair of brackets are set aside, the rest passes if it starts with a
 * listed Roman numeral or holds no letter, so "12-3" passes, and so does a text of punctuation
 * alone.
 */
#include "core/text/istr_numeric.h"

#include <cstring>
#include <iterator>

#include "core/text/char_class.h"
#include "core/text/istr.h"

namespace {

constexpr std::size_t kMaxNumericLength = 100;

// The Roman numerals 1 to 50; "i" is never taken as a number.
const char* const kRomanNumerals[] = {
    "i",     "ii",     "iii",    "iv",     "v",     "vi",     "vii",     "viii",     "ix",    "x",
    "xi",    "xii",    "xiii",   "xiv",    "xv",    "xvi",    "xvii",    "xviii",    "xix",   "xx",
    "xxi",   "xxii",   "xxiii",  "xxiv",   "xxv",   "xxvi",   "xxvii",   "xxviii",   "xxix",  "xxx",
    "xxxi",  "xxxii",  "xxxiii", "xxxiv",  "xxxv",  "xxxvi",  "xxxvii",  "xxxviii",  "xxxix", "xl",
    "xli",   "xlii",   "xliii",  "xliv",   "xlv",   "xlvi",   "xlvii",   "xlviii",   "xlix",  "l"};

char16_t closingBracket(char16_t open) {
  switch (open) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    default: return 0;
  }
}

bool beginsWithRomanNumeral(const char16_t* begin, const char16_t* end) {
  for (std::size_t i = 1; i < std::size(kRomanNumerals); ++i) {
    std::size_t length = std::strlen(kRomanNumerals[i]);
    // The test of the following unit makes the order of the list unimportant: for "xii" the entry
    // "xi" fails because a letter follows, and the later entry matches. What comes after a
    // non-letter is not looked at, so "iv.b" passes.
    if (static_cast<std::size_t>(end - begin) >= length && istrncasecmpc(begin, kRomanNumerals[i], length) == 0 &&
        (begin + length == end || !isLetterChar(begin[length])))
      return true;
  }
  return false;
}

bool holdsLetter(const char16_t* begin, const char16_t* end) {
  for (; begin < end; ++begin)
    if (isLetterChar(*begin)) return true;
  return false;
}

}  // namespace

int istrIsNumeric(const char16_t* s) {
  std::size_t length = istrlen(s);
  if (length >= kMaxNumericLength) return 0;
  const char16_t* begin = s;
  const char16_t* end = s + length;
  while (begin < end && isSpaceChar(*begin)) ++begin;
  if (begin == end) return 0;
  if (char16_t close = closingBracket(*begin)) {
    // Trailing blanks are passed over from the end; the loop stops at the opening bracket at the
    // latest, as that is no blank.
    const char16_t* last = end - 1;
    while (isSpaceChar(*last)) --last;
    // "(5)" has a distance of 2 between its brackets and "()" only 1, so the empty pair is
    // refused.
    if (*last != close || last - begin < 2) return 0;
    ++begin;
    end = last;
  }
  return beginsWithRomanNumeral(begin, end) || !holdsLetter(begin, end);
}
