#pragma once
// The ligature text table: characters that stand for several letters (the
// ligatures "fi" and "ffl", "DZ", Roman numerals, fractions) with their 8-bit
// texts, and the characters that Windows code page 1252 puts at 0x80 to 0x9F
// with their byte. Texts are Windows code page 1252: 0x92 is the apostrophe,
// 0x9E z caron, 0xB0 the degree sign, 0xB7 the middle dot.
#include <cstddef>

// The character that the `length` bytes of `text` spell, from the first row
// with that text ("DZ" gives U+01C4); -1 when no row has it or the text is
// shorter than two bytes.
int fpLigatureUnicodeOfText(const char* text, std::size_t length);

// The text of the first row with `unicode`, constant; null when no row has
// the value. U+FFFD gives the empty text.
const char* fpLigatureTextOfUnicode(int unicode);
