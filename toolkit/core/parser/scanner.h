#pragma once
// The token scanner: splits the bytes of a feed into the interpreter's tokens.
#include "core/objects/object.h"

struct FPFeed;

// Reads the next token from `feed` into the document's token buffer
// (doc->token, doc->tokenLength bytes, terminated). Returns 1 for a token,
// 0 at the end of input, -1 on failure with the error status set: 12
// "Unterminated hex string <...>", 28 "Limit check" for a token longer than
// the buffer may grow (kStringMaxLength and its delimiters), 4 without memory.
// Every byte read, white space and comments included, is a unit of work of
// the running budget (core/parser/run_budget.h).
int fpScanToken(FPDoc* doc, FPFeed* feed);

// The scanner's classes of bytes: PDF white space (NUL, TAB, LF, FF, CR and
// space), and the delimiters that end a word.
constexpr bool fpScanIsWhite(int c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
constexpr bool fpScanIsDelimiter(int c) {
  switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
      return true;
    default:
      return false;
  }
}
