// Where a word may be broken: its exception entry, else Liang's patterns.
#include <algorithm>
#include <string>

#include <unicode/uchar.h>

#include "edit/hyphen/hyphen_dict.h"
#include "edit/hyphen/hyphen_file_internal.h"

namespace {

bool endsLookup(char16_t c) { return c == u' ' || c == u'.' || c == u',' || c == u';' || c == u':' || c == u'-'; }

// ".word." in lower case, the word cut at its first space or punctuation;
// its letter count, or -1 for a word too long to look up.
int32_t dottedWord(const char16_t* word, char16_t* out) {
  int32_t n = 0;
  out[n++] = u'.';
  for (; *word && !endsLookup(*word); ++word) {
    // Room is kept for the closing '.' and the 0, so the longest word accepted has 253 letters.
    if (n + 2 >= kHyphenMaxLetters) return -1;
    // Lower case is applied here only; pattern and exception letters are compared as they were
    // read from the file.
    out[n++] = static_cast<char16_t>(u_tolower(*word));
  }
  out[n++] = u'.';
  out[n] = 0;
  return n;
}

const HyphenEntry* findException(const HyphenationDict* dict, const char16_t* dotted) {
  const HyphenEntry* begin = dict->exceptions;
  const HyphenEntry* end = begin + dict->exceptionCount;
  // The exceptions are sorted by the same comparison, which this search requires. It yields the
  // first entry not below the key, so equality is tested separately.
  const HyphenEntry* found = std::lower_bound(begin, end, dotted, [](const HyphenEntry& e, const char16_t* key) {
    return compareHyphenLetters(e.letters, key) < 0;
  });
  return found != end && compareHyphenLetters(found->letters, dotted) == 0 ? found : nullptr;
}

// The range [first, end) of the patterns of `length` letters.
bool lengthRange(const HyphenationDict* dict, int32_t length, int32_t* first, int32_t* end) {
  // Negative entries cover both marks, -1 for no pattern of this length and -2 for the slot past
  // the longest. `length` must be at least 1.
  if (length > kHyphenLengths || dict->firstOfLength[length - 1] < 0) return false;
  *first = dict->firstOfLength[length - 1];
  *end = dict->patternCount;
  // Slot `length` belongs to the next longer patterns, whose first index ends this range. With
  // letter counts 2, 2, 4, length 2 gives [0, 2) and length 4 finds the -2 mark and keeps the end
  // at 3.
  for (int32_t next = length; next < kHyphenLengths && dict->firstOfLength[next] != -2; ++next)
    if (dict->firstOfLength[next] >= 0) {
      *end = dict->firstOfLength[next];
      break;
    }
  return true;
}

// `run` points into the middle of the dotted word and has no 0 at its end, so the comparison is
// bounded by `length`.
int compareRun(const char16_t* letters, const char16_t* run, int32_t length) {
  for (int32_t k = 0; k < length; ++k)
    if (letters[k] != run[k]) return static_cast<int>(letters[k]) - static_cast<int>(run[k]);
  return 0;
}

const HyphenEntry* findPattern(const HyphenationDict* dict, int32_t first, int32_t end, const char16_t* run,
                               int32_t length) {
  // A binary search within one length, where the sort leaves plain letter order. Of duplicate
  // patterns, whichever the halving meets first is returned.
  while (first < end) {
    const int32_t middle = first + (end - first) / 2;
    const int c = compareRun(dict->patterns[middle].letters, run, length);
    if (c == 0) return &dict->patterns[middle];
    if (c < 0)
      first = middle + 1;
    else
      end = middle;
  }
  return nullptr;
}

int32_t longestPattern(const HyphenationDict* dict) {
  // The last pattern is the longest, thanks to the sort by letter count.
  return dict->patternCount > 0 ? dict->patterns[dict->patternCount - 1].count : 0;
}

// Tries each run of the dotted word as a pattern, so patterns containing '.' match only at the
// word's ends. `values` must start at zero and hold at least n + 1 entries.
void applyPatterns(const HyphenationDict* dict, const char16_t* dotted, int32_t n, int32_t* values) {
  const int32_t longest = longestPattern(dict);
  for (int32_t start = 0; start < n; ++start)
    for (int32_t length = 1; length <= longest && start + length <= n; ++length) {
      int32_t first, end;
      if (!lengthRange(dict, length, &first, &end)) continue;
      const HyphenEntry* p = findPattern(dict, first, end, dotted + start, length);
      if (!p) continue;
      // The highest value wins at each gap. "a1b" found at start 2 offers 1 at gap 3; if another
      // pattern offers 2 there, the even 2 stands and forbids the break.
      for (int32_t k = 0; k <= length; ++k)
        if (k < length || p->values[k] != 0) values[start + k] = std::max<int32_t>(values[start + k], p->values[k]);
    }
}

}  // namespace

int hyphenateWord(const HyphenationDict* dict, const char16_t* word, int32_t* values) {
  // The length limit applies to the whole string, even when the lookup would stop early at a
  // space. On this exit and the next, `values` is left untouched.
  if (!dict || !word || std::char_traits<char16_t>::length(word) >= kHyphenMaxLetters) return 0;
  char16_t dotted[kHyphenMaxLetters];
  const int32_t n = dottedWord(word, dotted);
  if (n < 0) return 0;
  int32_t gaps[kHyphenMaxLetters + 1] = {};
  // An exception replaces the patterns entirely, even where it allows no break. Its letters equal
  // the dotted word, so it has n values to copy.
  if (const HyphenEntry* exception = findException(dict, dotted))
    std::copy(exception->values, exception->values + n, gaps);
  else
    applyPatterns(dict, dotted, n, gaps);
  std::fill(values, values + kHyphenMaxLetters, 0);
  int any = 0;
  // Character i stands at dotted index i + 1, so the gap after it is gap i + 2. For "table" n is 7
  // and i runs from 0 to 3; an exception "ta-ble" has gap 3 set, giving values[1] = 1.
  for (int32_t i = 0; i < n - 3; ++i) {
    values[i] = gaps[i + 2];
    // Gaps next to the word's ends count too, so a result of 1 does not promise that
    // hyphenBreakAllowed accepts one.
    any |= values[i] & 1;
  }
  return any;
}
