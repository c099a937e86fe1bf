#pragma once
// Wildcard matching of whole texts: '?' matches any unit, '*' any run that
// ends before the literal unit following it (compared exactly), '^' a line feed,
// '$' a carriage return, '\' escapes the next unit. Line ends in the text that
// the pattern does not mention are skipped.
#include <cstddef>

// Patterns, and 8-bit texts once widened, must be shorter than this; longer
// ones never match.
constexpr std::size_t kWildMatchBufferSize = 256;

// The matcher: reads `pattern` against `text` (folding case through
// toLowerChar unless `fold` is 0), rewriting the pattern's unescaped '^' and
// '$' in place to LF and CR. Returns where matching stopped in `text` (its
// terminator for a whole match), or null on a mismatch.
const char16_t* istrWildMatchAt(const char16_t* text, char16_t* pattern, int fold);

// istrWildMatchAt over a copy of `pattern`; null when the pattern is too long.
const char16_t* istrWildMatchCopy(const char16_t* text, const char16_t* pattern, int fold);

// 1 when the whole `text` matches `pattern`, else 0.
int istrWildMatch(const char16_t* text, const char16_t* pattern, int fold);

// The same for 8-bit texts, widened as ctoistr does.
int strWildMatch(const char* text, const char* pattern, int fold);
