#pragma once
// PDFDocEncoding, the 8-bit encoding of PDF text strings: the special
// characters of its codes that differ from Latin-1, and conversions between
// its bytes and 16-bit text.
#include <cstddef>

// Builds the special characters' table at the engine's first start: 0, or
// error 4 with nothing kept. Free drops it; it may be called when it was never built.
int fpPDFDocTableInit();
void fpPDFDocTableFree();

// The 16-bit text of PDFDocEncoding code `code` where it is not the Latin-1
// character of that code (0x18 to 0x1F, 0x80 to 0x9E, 0xA0); owned by the
// engine and valid until its last stop. Null for any other code and before
// the engine starts.
const char16_t* fpPDFDocSpecial(int code);

// The first code whose special text begins with `unicode`, or -1.
int fpPDFDocCodeOfUnicode(int unicode);

// A new 16-bit text of `count` PDF text-string bytes for the caller to free:
// a text with a byte-order mark is UTF-16; any other is PDFDocEncoding, its
// special codes replaced by their characters. Null bytes count as empty. Null
// with error 4 "ICharFromPDFDoc" when memory runs out.
char16_t* fpICharFromPDFDoc(const char* bytes, std::size_t count);

// Writes `unicode` as PDFDocEncoding bytes into `buffer` of `size` bytes
// (not terminated), spelling characters that the encoding lacks with similar
// ones where it can ("1", 0x87, "3" for U+2153). A text of several bytes is
// written only when it is shorter than `size`. Returns the bytes written, 0
// when the value has no spelling or it does not fit.
std::size_t fpUnicodeToPDFDocText(int unicode, char* buffer, std::size_t size);
