#pragma once
// One step of UTF-8 encoding or decoding between 16-bit units and bytes. The
// decoder does not check what a sequence decodes to, only its shape: a
// stray continuation byte, and a lead byte that no continuation byte
// follows, is a unit of its own value.
#include <cstddef>

// Longest encoding of one step.
constexpr std::size_t kUtf8MaxBytes = 4;

// Encodes the unit at `s` (with the next unit when the two form a surrogate
// pair, as one 4-byte sequence) into `out` and advances `s` past what it used.
// Returns the bytes written (1 to 4). A lone surrogate takes 3 bytes.
std::size_t utf8EncodeNext(const char16_t*& s, char* out);

// Decodes one sequence at `text` into `out` (1 unit, or 2 for a 4-byte sequence
// above U+FFFF) and advances `text`. Returns the units written; 0 at the
// terminator or at a sequence that it cuts short after a continuation byte
// (then `text` stops on the terminator).
std::size_t utf8DecodeNext(const char*& text, char16_t* out);
