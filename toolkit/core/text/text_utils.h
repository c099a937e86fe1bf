#pragma once
// Small routines over zero-terminated 8-bit texts: tests, parsing and in-place
// edits. None of them allocates; in-place edits never lengthen a text.
#include <cstdint>

// Case-insensitive comparison of the texts at `a` and `b` (standard-library
// rules); fits ShellSortCompare for arrays of fixed-size text records.
int trvStricmp(const void* a, const void* b);

enum NumberTextKind { kNotNumber, kIntegerText, kRealText };

// What a text spells, in one pass: an optional sign, then only digits (a
// lone sign counts) for an integer, digits with exactly one '.' ("-."
// counts) for a real. Null and the empty text are neither.
NumberTextKind numberTextKind(const char* text);

// 1 for an optional sign, then digits with exactly one '.' ("-." counts); else 0.
int isRealText(const char* text);

// 1 for an optional sign, then only digits (a lone sign counts); the empty text is 0.
int isIntegerText(const char* text);

// The value of the leading hexadecimal digits, wrapping at 32 bits.
int32_t hexToInt(const char* text);

// Drops the leading bytes outside 33..126, then keeps only the bytes 32..126
// of the rest, in place; terminates the text when it got shorter. Returns the
// new length.
int stripNonPrinting(char* buffer, int length);

// Deletes every space, in place.
void removeSpaces(char* text);

// Keeps only the ASCII letters, in place.
void keepLetters(char* text);

// The first space of `text`, or its terminator.
const char* strFindSpace(const char* text);
char* strFindSpace(char* text);

// Replaces each CR LF pair by CR, in place; returns the new terminator.
char* crlfToCr(char* text);
char16_t* crlfToCr(char16_t* text);

// Index in `text` of the first match of `pattern`, or -1. A match at the very
// start of the text may begin with the pattern's byte at `offset` (continuing a
// match from an earlier piece of text); matches further on need the whole
// pattern. An empty remainder gives 0. Unless `caseSensitive`, bytes are
// compared through toLowerChar.
int strFindPos(const char* pattern, const char* text, int offset, int caseSensitive);
