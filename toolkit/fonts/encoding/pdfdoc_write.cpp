#include <cstdint>
#include <cstring>

#include "fonts/encoding/pdfdoc.h"

namespace {

// Consecutive values written as consecutive bytes from `firstByte`.
struct ByteRange {
  char16_t first, last;
  uint8_t firstByte;
};

// One value written as one byte.
struct SingleByte {
  char16_t unicode;
  uint8_t byte;
};

// One value written as several bytes. Literals are split where a byte
// escape would swallow the character after it.
struct ByteString {
  char16_t unicode;
  const char* text;
};

// Consecutive values written as one letter each.
struct LetterRun {
  char16_t first;
  const char* letters;
};

// Superscript and subscript digits are written as the plain digits.
const ByteRange kRanges[] = {
    {0x20, 0x7E, 0x20},     {0xA1, 0xFF, 0xA1},     {0x2039, 0x203A, 0x88}, {0x2018, 0x201A, 0x8F},
    {0x2020, 0x2021, 0x81}, {0x2070, 0x2079, '0'},  {0x2080, 0x2089, '0'},
};

const SingleByte kSingles[] = {
    {0x2160, 'I'},  {0x2115, 'N'},  {0x2070, '0'},  {0x2102, 'C'},  {0x2044, 0x87}, {0x0192, 0x86},
    {0x201C, 0x8D}, {0x2013, 0x85}, {0x2014, 0x84}, {0x2022, 0x80}, {0x2024, '.'},  {0x201D, 0x8E},
    {0x201E, 0x8C}, {0x2026, 0x83}, {0x2027, 0xB7}, {0x2030, 0x8B}, {0x2038, '^'},  {0x0141, 0x95},
    {0x0152, 0x96}, {0x0131, 0x9A}, {0x0142, 0x9B}, {0x0153, 0x9C}, {0x2212, 0x8A}, {0x0178, 0xFF},
    {0x2122, 0x92}, {0x0160, 0x97}, {0x017E, 0x9E}, {0x017D, 0x99}, {0x0161, 0x9D},
};

// 0x87 is the fraction slash, 0x90 the right single quote, 0x8F the left
// one, 0x99 Z caron, 0x9E z caron, 0xB0 the degree sign, 0xB7 the middle dot.
const ByteString kStrings[] = {
    {0x2153, "1\x87" "3"}, {0x2154, "2\x87" "3"}, {0x2155, "1\x87" "5"}, {0x2156, "2\x87" "5"},
    {0x2157, "3\x87" "5"}, {0x2158, "4\x87" "5"}, {0x2159, "1\x87" "6"}, {0x215A, "5\x87" "6"},
    {0x215B, "1\x87" "8"}, {0x215C, "3\x87" "8"}, {0x215D, "5\x87" "8"}, {0x215E, "7\x87" "8"},
    {0x215F, "1\x87"},
    {0x2161, "II"}, {0x2162, "III"}, {0x2163, "IV"}, {0x2164, "V"}, {0x2165, "VI"}, {0x2166, "VII"},
    {0x2167, "VIII"}, {0x2168, "IX"}, {0x2169, "X"}, {0x216A, "XI"}, {0x216B, "XII"},
    {0x2171, "ii"}, {0x2172, "iii"}, {0x2173, "iv"}, {0x2174, "v"}, {0x2175, "vi"}, {0x2176, "vii"},
    {0x2177, "viii"}, {0x2178, "ix"}, {0x2179, "x"}, {0x217A, "xi"}, {0x217B, "xii"},
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x013D, "L\x90"}, {0x013E, "l\x90"}, {0x013F, "L\xB7"},
    {0x0140, "l\xB7"}, {0x0149, "\x90n"}, {0x01A0, "O'"}, {0x01A1, "o'"}, {0x01AF, "U'"},
    {0x01B0, "u'"}, {0x01C4, "D\x99"}, {0x01C5, "D\x9E"}, {0x01C6, "d\x9E"}, {0x01C7, "LJ"},
    {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01F1, "DZ"},
    {0x01F2, "Dz"}, {0x01F3, "dz"}, {0x2025, ".."}, {0x2034, "\x90\x90\x90"}, {0x2037, "\x8F\x8F\x8F"},
    {0x203C, "!!"}, {0x203D, "?!"}, {0x203E, "-"}, {0x2100, "a/c"}, {0x2101, "a/s"},
    {0x2103, "\xB0" "C"}, {0x2105, "c/o"}, {0x2106, "c/u"}, {0x2109, "\xB0" "F"}, {0x2114, "lb"},
    {0x2116, "No"}, {0x2117, "(p)"}, {0x2120, "SM"}, {0x2121, "TEL"},
};

// Letters that look like the characters of each run; "\xC6", "\xE6" and
// "\xC7" are the bytes of AE, ae and C cedilla.
const LetterRun kRuns[] = {
    {0x0100, "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"},
    {0x0134, "JjKkkLlLl"},
    {0x0142, "lNnNnNn"},
    {0x014A, "NnOoOoOo"},
    {0x0154, "RrRrRrSsSsSsSsTtT"},
    {0x0166, "TtUuUuUuUuUuUuWwYy"},
    {0x0179, "ZzZzZzf"},
    {0x0180, "bBbbbbCCcDDddeEeEFfGVhlIKklLmNnO"},
    {0x01A4, "PpRSs"},
    {0x01AC, "TtT"},
    {0x01B1, "VVYyZz"},
    {0x01CD, "AaIiOoUuUuUuUuUueAaAa\xC6\xE6GgGgKkOoOo33j"},
    {0x01F4, "GgH"},
    {0x01F8, "NnAa\xC6\xE6OoAaAaEeEeIiIiOoOoRrRrUuUuSsTt33Hh"},
    {0x0222, "88ZzAaEeOoOoOoOoYy"},
    {0x1E00, "AaBbBbBb\xC7\xE7" "DdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMmMmMmNnNnNnNnOoOoOoOo"
             "PpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"},
    {0x207A, "+-=()n"},
    {0x208A, "+-=()"},
    {0x210A, "gHhHhhjJLl"},
    {0x2118, "pPQRRRRR"},
    {0x2123, "VZ3"},
    {0x212A, "KABCeeEFFMo"},
    {0x2139, "iQ"},
    {0x216C, "LCDMi"},
    {0x217C, "lcdm"},
};

std::size_t writeByte(char* buffer, std::size_t size, unsigned byte) {
  if (size < 1) return 0;
  buffer[0] = static_cast<char>(byte);
  return 1;
}

}  // namespace

std::size_t fpUnicodeToPDFDocText(int unicode, char* buffer, std::size_t size) {
  if (!buffer) return 0;
  for (const ByteRange& range : kRanges)
    if (unicode >= range.first && unicode <= range.last)
      return writeByte(buffer, size, range.firstByte + (unicode - range.first));
  for (const SingleByte& single : kSingles)
    if (unicode == single.unicode) return writeByte(buffer, size, single.byte);
  for (const ByteString& string : kStrings) {
    if (unicode != string.unicode) continue;
    std::size_t length = std::strlen(string.text);
    if (length >= size) return 0;
    std::memcpy(buffer, string.text, length);
    return length;
  }
  for (const LetterRun& run : kRuns) {
    if (unicode < run.first) continue;
    auto offset = static_cast<std::size_t>(unicode - run.first);
    if (offset < std::strlen(run.letters)) return writeByte(buffer, size, static_cast<uint8_t>(run.letters[offset]));
  }
  return 0;
}
