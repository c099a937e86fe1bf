// Whether a word is spelled right: the program's own rules first (numbers,
// upper-case words, words ignored for this use, Change All pairs), then
// Aspell; and what the user teaches it.
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/scoped_free.h"
#include "core/text/char_class.h"
#include "core/text/istr_convert.h"
#include "edit/spell/spell_checker.h"
#include "edit/spell/spell_checker_internal.h"
#include "edit/spell/spell_library.h"

namespace {

using Utf8 = ScopedFree<char>;

// A new null-terminated copy for the caller (std::free); null on failure.
char16_t* heapCopy(const std::u16string& text) {
  // The size counts the terminator: three letters take 4 units, 8 bytes.
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

// Code points of the 16-bit text, surrogate pairs joined.
template <typename Visit>
void forEachCodePoint(const std::u16string& text, Visit&& visit) {
  // D835 DC00 is visited once, as U+1D400. A surrogate without its partner is visited as it
  // stands, so malformed text still ends the loop normally.
  for (std::size_t i = 0; i < text.size(); ++i) {
    UChar32 c = text[i];
    if (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      c = U16_GET_SUPPLEMENTARY(text[i], text[i + 1]);
      ++i;
    }
    visit(c);
  }
}

// By the program's own rules alone: digits only, a digit with
// `ignoreNumbers`, all upper case (digits aside) with `ignoreUpperCase`.
bool correctByRule(const std::u16string& word, int ignoreUpperCase, int ignoreNumbers) {
  // The "all" flags start true and one character can clear them. "2024" passes whatever the
  // options; "MP3" passes with either option; "A-B" fails the upper-case rule because the hyphen
  // is neither a digit nor upper case.
  bool anyDigit = false, allDigits = true, allUpper = true;
  forEachCodePoint(word, [&](UChar32 c) {
    const bool digit = isDigitChar(c) != 0;
    anyDigit = anyDigit || digit;
    allDigits = allDigits && digit;
    if (!digit && !u_isupper(c)) allUpper = false;
  });
  return allDigits || (ignoreNumbers && anyDigit) || (ignoreUpperCase && allUpper);
}

// The result owns its buffer and is null when the conversion gives nothing, so callers test it
// before use.
Utf8 toUtf8(const char16_t* word) { return Utf8(istrtoUTF8Alloc(word)); }

// The library's functions where a checker exists: it was made through them.
const SpellFunctions& aspell() { return *spellFunctions(); }

// Copies Aspell's suggestions into a list of our own, so the caller can keep it while the speller
// goes on to other words.
TRVSuggestions* suggestionsFor(AspellSpeller* speller, const char* word) {
  auto* suggestions = new (std::nothrow) TRVSuggestions;
  if (!suggestions) return nullptr;
  const AspellWordList* list = aspell().suggest(speller, word, static_cast<int>(std::strlen(word)));
  // An empty list rather than null: the first request for a suggestion then simply reports the
  // end.
  if (!list) return suggestions;
  AspellStringEnumeration* items = aspell().wordListElements(list);
  while (const char* item = aspell().stringEnumerationNext(items)) {
    // The text is converted before the next step of the enumeration, since Aspell only lends the
    // string. One that cannot be converted is left out.
    ScopedFree<char16_t> wide(utf8toistrAlloc(item));
    if (wide) suggestions->words.emplace_back(wide.get());
  }
  // The enumeration is ours to delete; the word list belongs to the speller.
  aspell().deleteStringEnumeration(items);
  return suggestions;
}

}  // namespace

// The tests run from cheap to costly, and the first that decides ends the check: own rules,
// ignored words, Change All pairs, then Aspell.
int trvSpellCheckerCheckWord(TRVSpellChecker* checker, const char16_t* word, TRVSuggestions** suggestions,
                             char16_t** replacement, int ignoreUpperCase, int ignoreNumbers) {
  // Both outputs are cleared before any return, so the caller can read them whatever the result.
  if (suggestions) *suggestions = nullptr;
  if (replacement) *replacement = nullptr;
  if (!word || !*word) return 1;
  const std::u16string text(word);
  if (correctByRule(text, ignoreUpperCase, ignoreNumbers)) return 1;
  // The rules above need no checker; without one, every word they do not accept counts as
  // misspelled.
  if (!checker) return 0;
  // Ignored words come before the pairs, so ignoring a word also stops its Change All replacement.
  // The comparison is exact: ignoring "Foo" does not cover "foo".
  if (std::find(checker->ignored.begin(), checker->ignored.end(), text) != checker->ignored.end()) return 1;
  // A caller that does not ask for a replacement skips the pairs, and the word goes on to Aspell.
  if (replacement) {
    for (const auto& [misspelled, correction] : checker->replacements)
      if (misspelled == text) {
        *replacement = heapCopy(correction);
        // The word is settled by its pair, so no suggestions are gathered.
        return 0;
      }
  }
  Utf8 utf8 = toUtf8(word);
  if (!utf8) return 0;
  const int known = aspell().check(checker->speller, utf8.get(), static_cast<int>(std::strlen(utf8.get())));
  // Aspell answers 1 for a known word, 0 for an unknown one and -1 for an error; the last two both
  // count as misspelled.
  if (known == 1) return 1;
  if (suggestions) *suggestions = suggestionsFor(checker->speller, utf8.get());
  return 0;
}

char16_t* trvSpellCheckerNextSuggestion(TRVSuggestions* suggestions) {
  if (!suggestions || suggestions->next >= suggestions->words.size()) return nullptr;
  // The position only moves forward: two suggestions give two strings, then null on every later
  // call.
  return heapCopy(suggestions->words[suggestions->next++]);
}

void trvSpellCheckerFreeSuggestions(TRVSuggestions* suggestions) { delete suggestions; }

int trvSpellCheckerIgnoreAll(TRVSpellChecker* checker, const char16_t* word) {
  if (checker && word) checker->ignored.emplace_back(word);
  return 0;
}

void trvSpellCheckerAddWord(TRVSpellChecker* checker, const char16_t* word) {
  if (!checker || !word) return;
  if (Utf8 utf8 = toUtf8(word))
    aspell().addToPersonal(checker->speller, utf8.get(), static_cast<int>(std::strlen(utf8.get())));
}

// This teaches Aspell only. The pair does not enter `replacements`, so it never comes back through
// `*replacement`; trvSpellCheckerAddReplacement does that.
void trvSpellCheckerLearn(TRVSpellChecker* checker, const char16_t* misspelled, const char16_t* correction) {
  if (!checker || !misspelled || !correction) return;
  Utf8 from = toUtf8(misspelled), to = toUtf8(correction);
  if (from && to)
    aspell().storeReplacement(checker->speller, from.get(), static_cast<int>(std::strlen(from.get())), to.get(),
                                     static_cast<int>(std::strlen(to.get())));
}

void trvSpellCheckerAddReplacement(TRVSpellChecker* checker, const char16_t* misspelled, const char16_t* replacement) {
  // With 255 pairs one more fits; at 256 a new pair is dropped silently.
  if (!checker || !misspelled || !replacement || checker->replacements.size() >= kSpellMaxReplacements) return;
  checker->replacements.emplace_back(misspelled, replacement);
}
