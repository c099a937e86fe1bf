#pragma once
// The process-wide escape settings: how 16-bit units that do not fit into 8-bit
// output are written, and whether writers to files write UTF-8. At start the
// flag is 2 and both sequences are empty.
#include <cstddef>

// Flag bits that take effect.
constexpr int kEscapeDecimal = 8;  // numbers in decimal, else "%04x"
constexpr int kEscapeUtf8 = 16;    // file writers write UTF-8
// With kEscapeDecimal: each number a signed 16-bit UTF-16 unit, as RTF's \u
// takes it (a unit above 32767 negative, a code point beyond the BMP as the
// escapes of its two surrogates).
constexpr int kEscapeSigned16 = 32;
// A converter's bytes above 127 written as "\'hh" (RTF's form of a byte of
// the file's code page, which every reader takes in that code page).
constexpr int kEscapeHexHighBytes = 64;

// Start and end sequences are shorter than this.
constexpr std::size_t kEscapeSequenceSize = 20;

// Room for one formatted escape (two with kEscapeSigned16) with its terminator.
constexpr std::size_t kEscapeTextSize = 2 * (2 * kEscapeSequenceSize + 24);

// Sets the settings; null sequences are empty. A sequence of 20 bytes or more:
// error 1 "Escape start sequence too long", returned; the flag, and the start
// sequence when only the end failed, are set all the same.
int istrSetEscape(int flag, const char* start, const char* end);

// Copies the settings out; each output may be null, the sequence buffers hold
// kEscapeSequenceSize bytes.
void istrGetEscape(int* flag, char* start, char* end);

// Writes start sequence + number + end sequence of `value` into `out` (room for
// kEscapeTextSize bytes), the number in decimal with kEscapeDecimal (signed
// 16-bit units with kEscapeSigned16), else in lower-case hex of at least four
// digits. Returns the length written.
std::size_t istrFormatEscape(char* out, long value);

// The current flag word.
int istrEscapeFlag();
