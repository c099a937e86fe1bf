// Upper, lower and title case of 8-bit and 16-bit texts share one walk.
#include "core/text/char_class.h"
#include "core/text/istr_case.h"
#include "core/text/text_case.h"

namespace {

// The cast keeps bytes from 128 up positive where char is signed: 0xE9 becomes 233, not -23.
int codeOf(char c) { return static_cast<unsigned char>(c); }
int codeOf(char16_t u) { return u; }

// Hyphen and apostrophe are not in the list, so "o'neill-smith" becomes "O'neill-smith".
bool isTitleSeparator(int c) {
  switch (c) {
    case ' ': case '!': case '&': case ',': case '.': case ':': case ';': case '?': return true;
    default: return false;
  }
}

// Each unit is read before its place is written and the length never changes, so `dst` may be
// `src`.
template <typename Unit, typename Convert>
void convertEach(Unit* dst, const Unit* src, Convert convert) {
  for (; *src; ++src, ++dst) *dst = static_cast<Unit>(convert(codeOf(*src)));
  *dst = 0;
}

template <typename Unit>
void titleCase(Unit* dst, const Unit* src) {
  while (*src) {
    if (!isLetterChar(codeOf(*src))) {
      *dst++ = *src++;
      continue;
    }
    *dst++ = static_cast<Unit>(toUpperChar(codeOf(*src++)));
    // Stops on the separator without copying it; the outer loop copies it and everything else up
    // to the next letter, which starts a new word.
    for (; *src && !isTitleSeparator(codeOf(*src)); ++src) *dst++ = static_cast<Unit>(toLowerChar(codeOf(*src)));
  }
  *dst = 0;
}

template <typename Unit>
void changeCase(Unit* dst, const Unit* src, int mode) {
  switch (mode) {
    case kCaseUpper: convertEach(dst, src, toUpperChar); break;
    case kCaseLower: convertEach(dst, src, toLowerChar); break;
    case kCaseTitle: titleCase(dst, src); break;
    // An unknown mode writes nothing, not even a terminator.
    default: break;
  }
}

}  // namespace

void strLower(char* text) { convertEach(text, text, toLowerChar); }

void strUpper(char* text) { convertEach(text, text, toUpperChar); }

void strChangeCase(char* dst, const char* src, int mode) { changeCase(dst, src, mode); }

void istrChangeCase(char16_t* dst, const char16_t* src, int mode) { changeCase(dst, src, mode); }
