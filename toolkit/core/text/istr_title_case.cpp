// Title case of exported text that arrives in runs.
#include "core/text/char_class.h"
#include "core/text/istr.h"
#include "core/text/istr_case.h"

namespace {

const char* const kSmallWords[] = {"the", "of", "and", "for", "in", "position", "or", "tenured"};

bool isWordSeparator(char16_t u) {
  switch (u) {
    case u' ': case u'.': case u'!': case u'?': case u':': case u';': case u',': case u'&': case u'/': return true;
    default: return false;
  }
}

bool isSmallWord(const char16_t* word, std::size_t length) {
  // Equal length is needed as well as equal letters: "th" agrees with the start of "the", but
  // small[2] is not the terminator.
  for (const char* small : kSmallWords)
    if (istrncasecmpc(word, small, length) == 0 && small[length] == '\0') return true;
  return false;
}

}  // namespace

// `state` carries the position in a word from one run to the next: when a run ends inside a word,
// the letters opening the next run are lowered, not capitalised. A mode other than title, upper or
// lower leaves `dst` unwritten.
void istrChangeCaseStateful(char16_t* dst, const char16_t* src, int mode, int* state) {
  if (mode != kCaseTitle) {
    if (mode == kCaseUpper || mode == kCaseLower) istrChangeCase(dst, src, mode);
    return;
  }
  const char16_t* firstWord = nullptr;
  for (;;) {
    for (; *src && (isSpaceChar(*src) || !isLetterChar(*src)); ++src) {
      *state = kTitleWordStart;
      *dst++ = *src;
    }
    if (!*src) break;
    // The first word of the run keeps its capital even when it is a small word.
    if (!firstWord) firstWord = dst;
    // One such word settles the rest of the run, not just itself: "THE Cat SAT" becomes "The Cat
    // SAT".
    if (isUpperChar(src[0]) && isLowerChar(src[1])) {
      istrcpy(dst, src);  // already in mixed case: keep the author's capitals
      return;
    }
    char16_t* capitalised = nullptr;
    if (*state == kTitleWordStart) {
      capitalised = dst;
      *dst++ = static_cast<char16_t>(toUpperChar(*src++));
      *state = kTitleInWord;
    }
    // Only a separator ends a word here, so an apostrophe stays inside it and "DON'T" becomes
    // "Don't".
    for (; *src && !isWordSeparator(*src); ++src) *dst++ = static_cast<char16_t>(toLowerChar(*src));
    if (*src) *state = kTitleWordStart;
    if (capitalised && capitalised != firstWord && isSmallWord(capitalised, static_cast<std::size_t>(dst - capitalised)))
      *capitalised = static_cast<char16_t>(toLowerChar(*capitalised));
  }
  *dst = 0;
}
