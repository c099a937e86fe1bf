#pragma once
// istr: the toolkit's 16-bit text, UTF-16 code units ended by a zero unit.
// Lengths count units without the terminator. Destination buffers are the
// caller's and must be large enough; no function here accepts null texts
// unless it says so.
#include <cstddef>

std::size_t istrlen(const char16_t* s);

// Copies `src` with its terminator; returns the units copied (without it).
std::size_t istrcpy(char16_t* dst, const char16_t* src);

// Copies at most `n` units; terminates only when fewer than `n` were copied.
// Returns the units copied.
std::size_t istrncpy(char16_t* dst, const char16_t* src, std::size_t n);

// Appends `src` to `dst`; returns `dst`.
char16_t* istrcat(char16_t* dst, const char16_t* src);

// A heap copy for the caller to free; null for null `s`, or null with error 4
// "istrdup" when memory runs out.
char16_t* istrdup(const char16_t* s);

// The first unit (before the terminator) equal to the byte `c`, or null.
const char16_t* istrchrc(const char16_t* s, char c);

// The first occurrence of `pattern` in `s`; null when absent or `pattern` is empty.
const char16_t* istrstr(const char16_t* s, const char16_t* pattern);

// strcmp-style comparisons: the difference of the first unequal pair, 0 when equal.
int istrcmp(const char16_t* a, const char16_t* b);
int istrcmpc(const char16_t* a, const char* b);  // unit against unsigned byte
int istrncmp(const char16_t* a, const char16_t* b, std::size_t n);
int istrcasecmp(const char16_t* a, const char16_t* b);  // both through toLowerChar
int istrncasecmpc(const char16_t* a, const char* b, std::size_t n);

// Compares ignoring every digit (isDigitChar) on both sides; 0 as soon as
// either side is at its end when a step begins, so a text equals its prefixes.
int istrcmpSkipDigits(const char16_t* a, const char16_t* b);

// The first units compared exactly, the rest case-insensitively: a file
// extension test such as istrExtCmp(ext, u".pdf").
int istrExtCmp(const char16_t* a, const char16_t* b);

// Lower-cases `s` in place through toLowerChar; returns `s`.
char16_t* istrlwr(char16_t* s);

// The position after the first run of spaces of `s` (its terminator when it
// has no space), stepping over one '(' found there.
const char16_t* istrSkipWord(const char16_t* s);
