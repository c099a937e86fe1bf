#pragma once
// Hyphenation dictionaries read from TeX hyphenation files: Liang patterns
// ("\patterns{") and exception words ("\hyphenation{"), and where a word may
// be broken. Letters are 16-bit; the files may spell them with the TeX
// accents of the substitution table, as ^^xx, or in UTF-8.
#include <cstdint>

constexpr int kHyphenMaxLetters = 256;  // a token or word of this many letters or more is refused
constexpr int kHyphenLengths = 255;

// Values are single digits: a byte each keeps the thousands of entries of
// a language's patterns to half the memory to clear and sort.
struct HyphenEntry {
  int32_t count;
  char16_t letters[kHyphenMaxLetters];  // ending with 0
  int8_t values[kHyphenMaxLetters];     // values[k]: the gap before letter k
};

struct HyphenationDict {
  int32_t patternCount;
  HyphenEntry* patterns;  // by letter count, then by letters
  // firstOfLength[n - 1]: index of the first pattern of n letters; -1 none,
  // -2 after the longest length.
  int32_t firstOfLength[kHyphenLengths];
  int32_t exceptionCount;
  HyphenEntry* exceptions;  // by letters; '.' at both ends
};

// Reads the file (and the files it names with "\input", by bare name in its
// own folder). Null with error 5 "Hyphenation dictionary '%s'" for a missing
// file, 5 "Hyphenation dictionary '%s.tex'" for a missing input, 14
// "/input - parse error" for an input without a name, or 4.
HyphenationDict* loadHyphenationDict(const char* path);
void freeHyphenationDict(HyphenationDict* dict);

// 1 when some gap of `word` (0-terminated) may be broken; values[i] then
// holds the value at the gap after character i, for i up to length - 2 (an
// odd value allows a break). The word is looked up in lower case, up to its
// first space, '.', ',', ';', ':' or '-'. 0 for a null dictionary and for
// words of kHyphenMaxLetters characters or more. `values` holds
// kHyphenMaxLetters entries.
int hyphenateWord(const HyphenationDict* dict, const char16_t* word, int32_t* values);

// Registers the loader with the engine's shared dictionary (at the engine's
// start) and takes it away again (at its stop).
void fpHyphenRegisterLoader();
void fpHyphenUnregisterLoader();

// Whether the justifier may break a word of `length` characters after
// character i under hyphenateWord's values: an odd value, with at least two
// characters on either side.
inline bool hyphenBreakAllowed(const int32_t* values, int32_t i, int32_t length) {
  return i >= 1 && i <= length - 3 && (values[i] & 1) != 0;
}
