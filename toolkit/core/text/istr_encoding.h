#pragma once
// The character encoding of istr file output: one process-wide converter,
// opened by name through ICU; without one, writers use 8-bit text with escapes
// or UTF-8 as the escape flag says.
#include <cstddef>
#include <cstdio>

// Closes the open converter, then opens one for `name` (null or empty: none)
// whose unmappable characters are written as escapes. Returns 0, error 3
// "Encoding converter '%s' ICU_ERRCODE %d" for a name ICU does not know (no
// converter is open then), error 4, or error 32 when its callback cannot be set.
int istrSetEncoding(const char* name);

// Closes the open converter and frees its buffer; nothing when none is open.
void istrCloseConverter();

// 1 while a converter is open.
int istrConverterOpen();

// Converts `s` through the open converter into `dst` of `size` bytes, terminated.
// Returns the converted length, or -1 when no converter is open, it reports an
// error, or the result does not fit.
int istrConvert(const char16_t* s, char* dst, std::size_t size);

// Writes `length` units of `s` through the open converter to `file`, in pieces
// of at most 65,535 bytes. Returns the bytes written, or -1 with error 22 (the
// system's text for a failed write, "ICU error: %d" for a converter error).
long istrConvertToFile(const char16_t* s, std::size_t length, std::FILE* file);
