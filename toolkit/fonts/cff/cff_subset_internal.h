#pragma once
// The pieces of a CFF subset: the whole program read into the parts a
// subset rewrites (every offset, count and length checked against the
// bytes), the glyphs and subroutines the kept glyphs reach, the writing of
// the new program, and FreeType's check of it.
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/cff/cff_program.h"

// DICT operators: one byte, or kCFFEscapedOp plus the byte after the escape.
constexpr int32_t kCFFEscapedOp = 1200;

// What a subset does with a DICT entry: copies it, gives its string ID
// the new number, or writes the new place of a part.
enum class CFFEntryKind { kCopy, kString, kCharset, kEncoding, kCharStrings, kPrivate, kSubrs };

// One operator of a DICT with its operands.
struct CFFDictEntry {
  int32_t op;
  CFFEntryKind kind = CFFEntryKind::kCopy;
  std::string operands;       // the operand bytes as the DICT holds them
  std::vector<int32_t> ints;  // their values, when every one is an integer
  bool integers = true;
};

// A simple (not CID-keyed) font program of one font.
struct CFFSource {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  CFFSubrLocation name{};
  std::vector<CFFDictEntry> top, privateDict;
  std::vector<CFFSubrLocation> strings, globalSubrs, charStrings, localSubrs;
  std::vector<uint16_t> charset;  // per glyph: its string ID
};

// The DICT of `length` bytes into its entries. False for an operand cut
// short, more than 48 operands before an operator, or operands left at the
// end.
bool cffDictEntries(const uint8_t* bytes, uint32_t length, std::vector<CFFDictEntry>* entries);

// The program in `bytes` read into `source` (which points into them).
// False for a program that fails a check, that holds more or less than one
// font, that is CID-keyed, synthetic or of a charstring type other than 2,
// that has no Private DICT, whose Encoding is its own table (not a
// predefined one), or whose DICTs hold an operator outside those known.
bool cffSourceRead(const uint8_t* bytes, uint32_t size, CFFSource* source);

// The text of string `sid` (standard, or the program's own); false past
// the program's strings.
bool cffSourceString(const CFFSource& source, int32_t sid, std::string* text);

// What the kept glyphs reach.
struct CFFReach {
  std::vector<bool> glyphs, globalSubrs, localSubrs;
  bool subrsKnown = true;  // false: a charstring the scan cannot follow; every subroutine stays
};

// The glyphs `wanted` (glyph numbers) with .notdef and the base and accent
// glyphs their endchar accents name, and the subroutines all of them call.
CFFReach cffReachOf(const CFFSource& source, const std::vector<int32_t>& wanted);

// The subset program of the glyphs and subroutines `reach` keeps (the
// others become empty subroutines, so the numbering stays), with only the
// strings it names. False when a string ID has no text.
bool cffSubsetWrite(const CFFSource& source, const CFFReach& reach, std::string* out);

// FreeType opens `subset` and finds in it each glyph of `whole` named in
// `names` with the same outline and advance, and no more glyphs than named.
bool cffSubsetMatches(const uint8_t* whole, uint32_t wholeSize, const std::string& subset,
                      const std::vector<std::string>& names);
