/*
 * Matches text against a wildcard pattern by walking both together and, at a star, trying the rest
 * of the pattern at each candidate position. The public functions differ in how they prepare their
 * input: one works on the caller's writable pattern, the others on a copy or on widened 8-bit
 * texts. The matcher reports where it stopped, and the yes-or-no functions accept only a stop at
 * the terminator.
 */
#include "core/text/wildcard.h"

#include <cstdint>
#include <unordered_set>

#include "core/text/char_class.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"

namespace {

constexpr char16_t kLineFeed = 10;
constexpr char16_t kReturn = 13;

bool isLineEnd(char16_t u) { return u == kLineFeed || u == kReturn; }

void rewriteAnchor(char16_t* p) {
  if (*p == u'^') *p = kLineFeed;
  else if (*p == u'$') *p = kReturn;
}

// Holds one text and pattern pair for the length of a match; the remembered failures are offsets
// into these two and mean nothing for another pair.
class WildMatcher {
 public:
  WildMatcher(const char16_t* text, char16_t* pattern, int fold)
      : text_(text), textEnd_(text + istrlen(text)), pattern_(pattern), fold_(fold) {}

  // Returning non-null does not mean the whole text matched: when the pattern runs out first, the
  // result points at the text left over.
  const char16_t* match(const char16_t* t, char16_t* p) {
    bool escaped = false;
    while (*t) {
      if (!*p) {
        while (isLineEnd(*t)) ++t;
        return t;
      }
      if (!escaped) {
        rewriteAnchor(p);
        if (*p == u'\\') {
          escaped = true;
          ++p;
          continue;
        }
        // An escaped star skips this branch and is compared as an ordinary unit.
        if (*p == u'*') return star(t, p);
      }
      if (unitMatches(*p, *t, escaped)) {
        escaped = false;
        ++p;
        ++t;
      } else if (isLineEnd(*t)) {
        // Only the text advances; the pattern position and a pending escape are kept, so "ab"
        // matches an "a" and "b" separated by a line feed.
        ++t;
      } else {
        return nullptr;
      }
    }
    // At the end of the text the pattern must be used up too, or have a single final star left,
    // which matches the empty run.
    return !*p || (*p == u'*' && !p[1]) ? t : nullptr;
  }

 private:
  bool unitMatches(char16_t c, char16_t t, bool escaped) const {
    return c == t || (fold_ && toLowerChar(c) == toLowerChar(t)) || (!escaped && c == u'?');
  }

  // The star at `p`: the rest of the pattern must match from some occurrence
  // of the literal after the star to the text's end.
  const char16_t* star(const char16_t* t, char16_t* p) {
    char16_t* next = p + 1;
    if (!*next) return textEnd_;
    // The rewrite must come before the literal is read, so that "*$" searches for a carriage
    // return and not for a dollar sign.
    if (*next != u'\\') rewriteAnchor(next);
    const char16_t literal = *next == u'\\' ? next[1] : *next;
    // With "a*c" on "abcbc", the first c leaves "bc" unread and fails; the second reaches the end.
    // The tail starts at `next`, backslash included, so that match sees the escape again.
    for (const char16_t* q = t; *q; ++q)
      if (*q == literal && tailReachesEnd(q, next)) return textEnd_;
    return nullptr;
  }

  // Every star tries each occurrence of its literal, so tails that failed are
  // remembered; without this a pattern of many stars takes exponential time.
  bool tailReachesEnd(const char16_t* t, char16_t* p) {
    // The pattern offset fills the high half and the text offset the low half. These two suffice
    // as a key because each tail starts with no escape pending.
    const uint64_t key = static_cast<uint64_t>(p - pattern_) << 32 | static_cast<uint64_t>(t - text_);
    if (failed_.count(key)) return false;
    if (match(t, p) == textEnd_) return true;
    failed_.insert(key);
    return false;
  }

  const char16_t* text_;
  const char16_t* textEnd_;
  char16_t* pattern_;
  int fold_;
  std::unordered_set<uint64_t> failed_;
};

// Widens `text` into `out` as ctoistr does; false when it is too long.
bool widen(const char* text, char16_t (&out)[2 * kWildMatchBufferSize]) {
  const std::size_t bytes = ctoistrLen(text);
  // Bytes are checked before converting, to bound what goes into the array, and units afterwards.
  // UTF-16 input uses two bytes a unit, hence the doubled array.
  if (bytes >= 2 * kWildMatchBufferSize) return false;
  return bytestoistr(out, text ? text : "", bytes) < kWildMatchBufferSize;
}

}  // namespace

const char16_t* istrWildMatchAt(const char16_t* text, char16_t* pattern, int fold) {
  if (!text || !pattern) return nullptr;
  return WildMatcher(text, pattern, fold).match(text, pattern);
}

const char16_t* istrWildMatchCopy(const char16_t* text, const char16_t* pattern, int fold) {
  char16_t copy[kWildMatchBufferSize];
  if (!pattern || istrlen(pattern) >= kWildMatchBufferSize) return nullptr;
  // The matcher writes into its pattern, so a const one is copied, after the length test has shown
  // that it fits.
  istrcpy(copy, pattern);
  return istrWildMatchAt(text, copy, fold);
}

int istrWildMatch(const char16_t* text, const char16_t* pattern, int fold) {
  const char16_t* end = istrWildMatchCopy(text, pattern, fold);
  return end && !*end;
}

int strWildMatch(const char* text, const char* pattern, int fold) {
  char16_t wideText[2 * kWildMatchBufferSize];
  char16_t widePattern[2 * kWildMatchBufferSize];
  if (!widen(text, wideText) || !widen(pattern, widePattern)) return 0;
  const char16_t* end = istrWildMatchAt(wideText, widePattern, fold);
  // A leftover text counts as a mismatch: "abc" against "ab" stops at the c and gives 0.
  return end && !*end;
}
