// The tokens of the pattern and exception sections made into entries.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "core/text/char_class.h"
#include "edit/hyphen/hyphen_file_internal.h"

namespace {

// TeX spellings of accented letters, replaced in this order (UTF-8 results).
const struct {
  // Order matters: the spellings with a backslash before the quote come ahead of the bare-quote
  // ones. Otherwise the bare form would match inside the longer one and leave its backslash
  // behind.
  const char* tex;
  const char* utf8;
} kSubstitutions[] = {
    {"\\n{", ""},          {"}", ""},             {"\\`a", "\u00e0"},    {"\\^a", "\u00e2"},
    {"\\c{c}", "\u00e7"},  {"\\`e", "\u00e8"},    {"\\'e", "\u00e9"},    {"\\^e", "\u00ea"},
    {"\\\"e", "\u00eb"},   {"\\^i", "\u00ee"},    {"\\\"i", "\u00ef"},   {"\\^o", "\u00f4"},
    {"\\oe", "\u0153"},    {"\\`u", "\u00f9"},    {"\\^u", "\u00fb"},    {"\\\"u", "\u00fc"},
    {"\\\"y", "\u00ff"},   {"\"a", "\u00e4"},     {"\"o", "\u00f6"},     {"\"u", "\u00fc"},
};

void substitute(std::string* token) {
  for (const auto& s : kSubstitutions) {
    const std::size_t length = std::strlen(s.tex);
    // The search resumes behind the replacement, so inserted text is not matched again by the same
    // rule. An empty replacement stays in place, and "}}" loses both braces.
    for (std::size_t at = token->find(s.tex); at != std::string::npos; at = token->find(s.tex, at))
      token->replace(at, length, s.utf8), at += std::strlen(s.utf8);
  }
}

bool isHexAt(const std::string& s, std::size_t i) { return i < s.size() && hexDigitValue(s[i]) >= 0; }

// A UTF-8 sequence of two or three bytes at `i`: its length, 0 when there is none.
int utf8Length(const std::string& s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those from 0xF0 up start values
  // beyond 16 bits; both give 0 and are read as single bytes.
  const int length = lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  for (int k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

// The letter at `*at` (^^xx, a UTF-8 sequence, or one byte taken as
// Latin-1), `*at` moved past it.
char16_t nextLetter(const std::string& s, std::size_t* at) {
  // `*at` must lie inside the string. Each path moves it forward by at least one, which is what
  // ends the callers' loops.
  const std::size_t i = *at;
  if (s.compare(i, 2, "^^") == 0 && isHexAt(s, i + 2) && isHexAt(s, i + 3)) {
    *at += 4;
    // For example "^^e9" gives 14 * 16 + 9 = 233, the letter é.
    return static_cast<char16_t>(hexDigitValue(s[i + 2]) * 16 + hexDigitValue(s[i + 3]));
  }
  const int length = utf8Length(s, i);
  if (length == 0) {
    *at += 1;
    return static_cast<unsigned char>(s[i]);
  }
  // The lead byte keeps 5 or 4 payload bits and each further byte adds 6. For C3 A9 that is 3,
  // then 3 * 64 + 41 = 233; three bytes give at most 16 bits, so the cast loses nothing.
  unsigned value = static_cast<unsigned char>(s[i]) & (length == 2 ? 0x1F : 0x0F);
  for (int k = 1; k < length; ++k) value = (value << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *at += length;
  return static_cast<char16_t>(value);
}

bool isExceptionLetter(char16_t c) { return u_isalnum(c) != 0; }

}  // namespace

std::vector<std::string> hyphenTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(" \n\r\t", at);
    if (at == std::string::npos) break;
    // At the last token the search gives npos, the largest value, which min turns into the text's
    // end.
    const std::size_t end = std::min(text.find_first_of(" \n\r\t", at), text.size());
    tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// Digits go to the gap before the next letter. ".ab1c" becomes the letters ".abc" with values[3] =
// 1, and a digit after the last letter lands in values[count].
bool parsePatternToken(std::string token, HyphenEntry* entry) {
  substitute(&token);
  std::memset(entry, 0, sizeof *entry);
  std::size_t at = 0;
  while (at < token.size()) {
    if (token[at] >= '0' && token[at] <= '9') {
      // The count does not move here, so of two digits in a row the later one stands.
      entry->values[entry->count] = static_cast<int8_t>(token[at++] - '0');
      continue;
    }
    // At most 255 letters are taken: the last slot keeps the 0 that ends the letters, and a digit
    // after them still has a place in `values`.
    if (entry->count + 1 >= kHyphenMaxLetters) return false;
    entry->letters[entry->count++] = nextLetter(token, &at);
  }
  // A token of digits alone has no letters. It must be refused, since buildFirstOfLength indexes
  // by count - 1.
  return entry->count > 0;
}

// "ta-ble" becomes ".table." with values[3] = 1, the same layout as a pattern, so hyphenateWord
// reads both alike.
bool parseExceptionToken(const std::string& token, HyphenEntry* entry) {
  std::memset(entry, 0, sizeof *entry);
  std::size_t at = 0;
  while (at < token.size() && token[at] != '-' && !isExceptionLetter(static_cast<unsigned char>(token[at]))) ++at;
  entry->letters[entry->count++] = u'.';
  while (at < token.size()) {
    if (token[at] == '-') {
      entry->values[entry->count] = 1;
      ++at;
      continue;
    }
    std::size_t next = at;
    const char16_t letter = nextLetter(token, &next);
    // The first character that is neither letter, digit nor hyphen ends the word; the rest of the
    // token is ignored.
    if (!isExceptionLetter(letter)) break;
    // Two slots are held back, for the closing '.' and the ending 0.
    if (entry->count + 2 >= kHyphenMaxLetters) return false;
    entry->letters[entry->count++] = letter;
    at = next;
  }
  // A count of 1 means that only the opening '.' was stored.
  if (entry->count == 1) return false;
  entry->letters[entry->count++] = u'.';
  return true;
}

// Both strings must end with 0. A string that is the start of the other sorts first, because its 0
// is below any letter.
int compareHyphenLetters(const char16_t* a, const char16_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}
