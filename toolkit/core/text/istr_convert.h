#pragma once
// Conversions between istr texts and 8-bit texts, PDF text strings and UTF-8.
// Functions ending in Alloc and istrdupc return heap memory for the caller to
// free; on failure they return null with error 4 set.
#include <cstddef>

// Bytes of an 8-bit text; for a text beginning with a byte-order mark (FE FF or
// FF FE), the bytes before the first 00 00 pair at an even offset, mark
// included; such a text must end with that pair. 0 for null or empty text.
std::size_t ctoistrLen(const char* text);

// Converts `n` bytes of a PDF text string into `dst` (room for n + 1 units): FE FF
// starts big-endian UTF-16, FF FE little-endian (the mark is not copied, an odd
// last byte is dropped); otherwise, and always for n = 1, one unit per byte.
// Terminates `dst`; returns the units written.
std::size_t bytestoistr(char16_t* dst, const char* bytes, std::size_t n);

// bytestoistr over ctoistrLen(text) bytes; a null text gives the empty text.
std::size_t ctoistr(char16_t* dst, const char* text);

// A new istr of `text` as ctoistr converts it; null for null text, or null with
// error 4 "istrFromC".
char16_t* istrdupc(const char* text);

// Writes `s` as 8-bit text into `dst` of `size` bytes: units below 256 as one
// byte, others as istrFormatEscape of their signed 16-bit value (decimal) or of
// the unit (hex). Plain bytes stop silently at the buffer's last byte; an escape
// that would reach it fails with error 1 "istrtoc", returned. The text written
// is terminated in every case (size 0: error 1). Returns 0 on success.
int istrtoc(char* dst, std::size_t size, const char16_t* s);

// The length that istrtoc writes for `s`, without the terminator.
std::size_t istrtocLen(const char16_t* s);

// A new 8-bit text of `s` as istrtoc writes it; null for null `s`, or null
// with error 4 "istrtocAlloc".
char* istrtocAlloc(const char16_t* s);

// A new UTF-8 text of `s` (surrogate pairs become 4-byte sequences); null for
// null `s`, or null with error 4 "istrtoUTF8Alloc".
char* istrtoUTF8Alloc(const char16_t* s);

// Decodes UTF-8 `text` into `dst`, which must hold strlen(text) + 1 units; a
// sequence cut short by the terminator is dropped. Terminates `dst`; returns
// the units written.
std::size_t utf8toistr(char16_t* dst, const char* text);

// A new istr of the UTF-8 `text`; null for null text, or null with error 4
// "utf8toistrAlloc".
char16_t* utf8toistrAlloc(const char* text);
