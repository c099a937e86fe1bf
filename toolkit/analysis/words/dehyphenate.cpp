// Joining a word broken at a line end: exam- and ple become example, while
// well- and known stay apart when the dictionary knows both halves but not
// the whole.
#include <algorithm>
#include <cstring>
#include <string>

#include "analysis/words/word_dictionary.h"
#include "analysis/words/word_list.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"

namespace {

// Decides whether the text at a line end and the text starting the next line are one word, giving
// 1 to join and 0 to keep them apart. dehyphenate first rejects pairs by font, digits and letter
// case, then cuts out the two parts in lower case. A second part that is a known suffix joins at
// once. Otherwise the caller's lookup function or, without one, the word dictionary judges the
// whole and the halves.
constexpr std::size_t kMaxPart = 499;
// Dictionary lookups see at most this many units, while the lookup function gets the longer text.
constexpr std::size_t kMaxLookup = 99;

// Compared with the entire second part, so "ing" joins but "ingly" does not match here. Entries
// must be lower case, as that part is.
const char* const kSuffixes[] = {
    "able",    "al",      "alism",   "alize",   "ance",   "ant",     "ate",     "ation",  "ational", "ative",
    "ator",    "ators",   "ble",     "ed",      "eds",    "eed",     "ement",   "ements", "ence",    "ent",
    "er",      "fic",     "ful",     "fulness", "fully",  "ible",    "ic",      "ical",   "icate",   "icates",
    "ies",     "ing",     "ings",    "ion",     "ions",   "ism",     "ive",     "ised",   "ity",     "ities",
    "eration", "erations", "est",    "ives",    "ivity",  "ivities", "iveness", "ization", "izations", "ize",
    "izer",    "lence",   "lences",  "less",    "log",    "logs",    "ment",    "ments",  "ness",    "ous",
    "ousness", "sses",    "ter",     "ters",    "tion",   "tions",   "tional",  "tionals",
};

// The font's own hyphen counts along with the plain and the soft one.
class Hyphens {
 public:
  explicit Hyphens(const char* font) : own_(static_cast<char16_t>(inputMapHyphen(font))) {}
  bool has(char16_t c) const { return c == own_ || c == u'-' || c == 0xAD; }

 private:
  char16_t own_;
};

// Lower case, at most kMaxPart units, trailing non-letters dropped.
std::u16string part(const char16_t* from, const char16_t* to) {
  std::u16string text(from, std::min<std::size_t>(static_cast<std::size_t>(to - from), kMaxPart));
  for (char16_t& c : text) c = static_cast<char16_t>(toLowerChar(c));
  while (!text.empty() && !isLetterChar(text.back())) text.pop_back();
  return text;
}

// Where the first part's last word starts: back over letters and at most
// one hyphen; -1 when that leaves nothing before `last`.
int wordStart(const char16_t* a, int last, const Hyphens& hyphens) {
  bool hyphenPassed = false;
  for (int i = last; i >= 0; --i) {
    if (isLetterChar(a[i])) continue;
    // The second hyphen ends the walk: for "up-to-date" the word starts at index 3, with
    // "to-date".
    if (hyphens.has(a[i]) && !hyphenPassed) {
      hyphenPassed = true;
      continue;
    }
    int start = i + 1;
    // The word must not begin with a hyphen that was passed on the way. The test for null keeps
    // the terminator from being taken for one.
    if (a[start] && hyphens.has(a[start])) ++start;
    return start > last ? -1 : start;
  }
  return 0;
}

// Units of 256 and above become one substitute byte, so the text keeps its length.
std::string eightBit(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text.substr(0, kMaxLookup)) bytes += c < 256 ? static_cast<char>(c) : '\x1A';
  return bytes;
}

int askCallback(int (*lookup)(const char16_t*), const std::u16string& whole, const std::u16string& first,
                const std::u16string& second) {
  if (lookup(whole.c_str())) return 1;
  // One known half is enough to keep the parts separate. When neither the whole nor a half is
  // known, the parts are joined.
  return lookup(first.c_str()) || lookup(second.c_str()) ? 0 : 1;
}

int askDictionary(const Ravlin* record, const std::u16string& whole, const std::u16string& first,
                  const std::u16string& second) {
  int32_t count = 0;
  char* const* words = record ? trvWordDictionary(&count) : nullptr;
  const std::string w = eightBit(whole);
  // The whole also counts as known through its stem. Note that the stem function takes the word
  // first and the list last.
  if (dictionaryContains(words, count, w.c_str()) || dictionaryContainsStem(w.c_str(), count, words)) return 1;
  return dictionaryContains(words, count, eightBit(first).c_str()) ||
                 dictionaryContains(words, count, eightBit(second).c_str())
             ? 0
             : 1;
}

}  // namespace

int dehyphenate(const char16_t* first, const char16_t* second, const char* firstFont, const char* secondFont) {
  // A null font name equals an empty one; parts in different fonts stay apart.
  if (!first || !second || std::strcmp(firstFont ? firstFont : "", secondFont ? secondFont : "") != 0) return 0;
  const Hyphens hyphens(firstFont);
  const char16_t* b = second;
  if (*b && hyphens.has(*b)) ++b;
  const char16_t c = *b;
  const int length = wordTextLength(first);
  if (length == 1 && hyphens.has(first[0])) return 0;
  int last = length - 1;
  while (last >= 0 && isSpaceChar(first[last])) --last;
  if (last < 0) return 0;
  const int start = wordStart(first, last, hyphens);
  if (start < 0) return 0;
  const char16_t e = first[last];
  if (isDigitChar(first[start]) || isDigitChar(e) || isDigitChar(c)) return 0;
  // The letters on both sides of the break must share their case, so "exam" and "Ple" stay apart.
  // A character with no case before the break also ends the attempt.
  if ((isLowerChar(e) && !isLowerChar(c)) || (isUpperChar(e) && !isUpperChar(c)) || (!isLowerChar(e) && !isUpperChar(e)))
    return 0;
  // The second part stops at a space or hyphen: "ple-tree" gives "ple".
  const char16_t* end = b;
  while (*end && *end != u' ' && !hyphens.has(*end)) ++end;
  const std::u16string p = part(b, end), f = part(first + start, first + length);
  for (const char* suffix : kSuffixes)
    if (eightBit(p) == suffix) return 1;
  const std::u16string whole = (f + p).substr(0, kMaxPart);
  const Ravlin* record = trvGetRavlin();
  // A lookup function replaces the dictionary altogether.
  if (record && record->wordLookup) return askCallback(record->wordLookup, whole, f, p);
  return askDictionary(record, whole, f, p);
}
