/*
 * Converts between multi-letter texts and single characters by scanning one table from its top in
 * either direction. Where a text or a character occurs in several rows, the first row wins, so the
 * order of rows is part of the result. The two directions are not exact inverses: U+01F1 gives
 * "DZ", but "DZ" gives back U+01C4.
 */
#include "fonts/encoding/ligature_text.h"

#include <cstring>

namespace {

struct LigatureRow {
  char16_t unicode;
  // Measured with strlen, so a text cannot hold a zero byte.
  const char* text;
};

// Searched from the first row, so "DZ" gives U+01C4 rather than U+01F1.
// Literals are split where a byte escape would swallow the character after it.
const LigatureRow kLigatureRows[] = {
    {0xFFFD, ""},
    {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB05, "ft"}, {0x0132, "IJ"}, {0x0133, "ij"},
    {0x013D, "L\x92"}, {0x013E, "l\x92"}, {0x013F, "L\xB7"}, {0x0140, "l\xB7"}, {0x0149, "\x92n"},
    {0x01A0, "O'"}, {0x01A1, "o'"}, {0x01AF, "U'"}, {0x01B0, "u'"}, {0x01C4, "DZ"}, {0x01C5, "D\x9E"},
    {0x01C6, "d\x9E"}, {0x01C7, "LJ"}, {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CA, "NJ"},
    {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01F1, "DZ"}, {0x01F2, "Dz"}, {0x01F3, "dz"}, {0x2025, ".."},
    {0x2034, "\x92\x92\x92"}, {0x2037, "\x91\x91\x91"}, {0x203C, "!!"}, {0x203D, "?!"}, {0x2100, "a/c"},
    {0x2101, "a/s"}, {0x2103, "\xB0" "C"}, {0x2105, "c/o"}, {0x2106, "c/u"}, {0x2109, "\xB0" "F"},
    {0x2114, "lb"}, {0x2115, "'N'"}, {0x2116, "No"}, {0x2117, "(p)"}, {0x2120, "SM"}, {0x2121, "TEL"},
    {0x2153, "1/3"}, {0x2154, "2/3"}, {0x2155, "1/5"}, {0x2156, "2/5"}, {0x2157, "3/5"}, {0x2158, "4/5"},
    {0x2159, "1/6"}, {0x215A, "5/6"}, {0x215B, "1/8"}, {0x215C, "3/8"}, {0x215D, "5/8"}, {0x215E, "7/8"},
    {0x215F, "1/"}, {0x2161, "II"}, {0x2162, "III"}, {0x2163, "IV"}, {0x2165, "VI"}, {0x2166, "VII"},
    {0x2167, "VIII"}, {0x2168, "IX"}, {0x216A, "XI"}, {0x216B, "XII"}, {0x2171, "ii"}, {0x2172, "iii"},
    {0x2173, "iv"}, {0x2175, "vi"}, {0x2176, "vii"}, {0x2177, "viii"}, {0x2178, "ix"}, {0x217A, "xi"},
    {0x217B, "xii"},
    // Windows code page 1252 at 0x80 to 0x9F.
    {0x20AC, "\x80"}, {0x201A, "\x82"}, {0x0192, "\x83"}, {0x201E, "\x84"}, {0x2026, "\x85"},
    {0x2020, "\x86"}, {0x2021, "\x87"}, {0x02C6, "\x88"}, {0x2030, "\x89"}, {0x0160, "\x8A"},
    {0x2039, "\x8B"}, {0x0152, "\x8C"}, {0x017D, "\x8E"}, {0x2018, "\x91"}, {0x2019, "\x92"},
    {0x201C, "\x93"}, {0x201D, "\x94"}, {0x2022, "\x95"}, {0x2013, "\x96"}, {0x2014, "\x97"},
    {0x02DC, "\x98"}, {0x2122, "\x99"}, {0x0161, "\x9A"}, {0x203A, "\x9B"}, {0x0153, "\x9C"},
    {0x017E, "\x9E"}, {0x0178, "\x9F"},
};

}  // namespace

int fpLigatureUnicodeOfText(const char* text, std::size_t length) {
  // The minimum of two bytes keeps the empty text of U+FFFD and the one-byte code page rows out of
  // this direction; they serve only fpLigatureTextOfUnicode.
  if (!text || length < 2) return -1;
  // Lengths must be equal before bytes are compared, so "VII" gives U+2166 and does not stop at
  // "VI", and `text` needs no terminator.
  for (const LigatureRow& row : kLigatureRows)
    if (std::strlen(row.text) == length && std::memcmp(row.text, text, length) == 0) return row.unicode;
  return -1;
}

const char* fpLigatureTextOfUnicode(int unicode) {
  for (const LigatureRow& row : kLigatureRows)
    if (row.unicode == unicode) return row.text;
  return nullptr;
}
