// Accented letters drawn as a letter and a separate accent: the table of
// the letters each accent form composes with. Each group of forms composes
// only with its own accent: a tilde is never read as a circumflex or a dot.
// The dotless i takes a diaeresis too: TeX sets "ï" that way.
#include <unicode/unorm2.h>

#include <cstring>

#include "analysis/words/word_list.h"

namespace {

struct AccentRow {
  char16_t forms[4];  // spacing and combining forms, 0-ended
  char16_t mark;      // the combining mark the letter takes
  const char16_t* bases;
};

constexpr char16_t kDotless = 0x131;

const AccentRow kRows[] = {
    {{0xB4, 0x301}, 0x301, u"AaeEOoUuYyIi\u0131CcLlNnRrSsZz"},
    {{0x2CA, 0x301}, 0x301, u"Cc"},
    {{0xB4, 0x2CA}, 0x301, u"LlNnRrSsZz"},
    {{0xA8, 0x308}, 0x308, u"AaOoEeUuIi\u0131yY"},
    {{0x60, 0x300}, 0x300, u"AaOoEeUuIi\u0131"},
    {{0x7E, 0x303}, 0x303, u"NnAaOo"},
    {{0x5E, 0x302}, 0x302, u"AaOoEeUuIi\u0131CcGgHhJjSsWwYy"},
    {{0x2C4, 0x2C6}, 0x302, u"AaOoEeUuIi\u0131CcGgHhJjSsWwYy"},
    {{0x2DA, 0x30A}, 0x30A, u"AaUu"},
    {{0xB8, 0x327}, 0x327, u"Cc"},
    {{0x2C7, 0x30C}, 0x30C, u"zZCcDEeNnRrSsT"},
    {{0x2C9, 0x304}, 0x304, u"AaEeIi\u0131OoUu"},
    {{0xAF, 0x304}, 0x304, u"AaEeIi\u0131OoUu"},
    {{0x2D8, 0x306}, 0x306, u"AaEeGgIiOoUu"},
    {{0x2D9, 0x307}, 0x307, u"cCEeGgIZz"},
    {{0x2DC, 0x303}, 0x303, u"IiUu"},
    {{0x7E, 0x2DC}, 0x303, u"IiUu"},
    {{0x2DD, 0x30B}, 0x30B, u"OoUu"},
};

bool holds(const char16_t* units, int c) {
  for (const char16_t* at = units; *at; ++at)
    if (*at == c) return true;
  return false;
}

// The precomposed letter of `base` with the combining `mark`; 0 when none.
int precomposed(int base, int mark) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return 0;
  const UChar32 letter = unorm2_composePair(nfc, base == kDotless ? u'i' : base, mark);
  return letter > 0 && letter <= 0xFFFF ? letter : 0;
}

int composeOrdered(int base, int accent) {
  for (const AccentRow& row : kRows)
    if (holds(row.forms, accent) && holds(row.bases, base)) return precomposed(base, row.mark);
  return 0;
}

}  // namespace

int isAccentChar(int c) {
  if ((c >= 0x300 && c <= 0x36F) || (c >= 0x2B9 && c <= 0x2BF) || (c >= 0x2C6 && c <= 0x2DE)) return 1;
  for (const AccentRow& row : kRows)
    if (c > 0 && holds(row.forms, c)) return 1;
  return 0;
}

int composeAccent(int a, int b) {
  if (a <= 0 || b <= 0) return 0;
  const int composed = composeOrdered(a, b);
  return composed ? composed : composeOrdered(b, a);
}
