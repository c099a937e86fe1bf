#pragma once
// Writers of istr text to open streams: through the open converter when there
// is one, else as UTF-8 with kEscapeUtf8, else as 8-bit text whose units of 256
// and above are written as escapes of their unsigned value.
#include <cstdio>
#include <string>

// Writes `s`; returns the bytes written, or -1 with error 22 (the system's text
// for the failure).
long istrfputs(const char16_t* s, std::FILE* file);

// Writes one unit (a lone surrogate as its 3-byte form in UTF-8) without
// touching the error status, except through the converter, which reports as
// istrfputs. Returns the bytes written, 0 for a failed UTF-8 write, or a
// negative result for another failed write.
int istrfputc(char16_t unit, std::FILE* file);

// The bytes istrfputs writes for `s` under the current converter and escape
// settings; "" when the converter fails. A name written into a text file and
// then used to open a file gets the same bytes both times so.
std::string istrWrittenBytes(const char16_t* s);
