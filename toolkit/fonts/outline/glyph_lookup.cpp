// Finding a glyph program by a numbered name.
#include <cstdio>
#include <cstring>

#include "core/objects/dict_find.h"
#include "core/objects/dict.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/numbered_names.h"
#include "fonts/outline/glyph_build.h"

namespace {

bool hexNumbering(int numbering) { return numbering == kNumberedHex || numbering == kNumberedHexNotCodes; }

// Tries G and g before C and c, and within each pair the two-digit form before the plain one. Code
// 5 in decimal gives G05, g05, G5, g5, C05, c05, C5, c5; code 65 in hex gives G41 first. The first
// name present wins.
FPObj* numberedGlyph(FPDict* charStrings, int code, bool hex, char* nameOut) {
  static const char kLetters[] = {'G', 'g', 'C', 'c'};
  for (int pair = 0; pair < 2; ++pair) {
    for (int plain = 0; plain < 2; ++plain) {
      for (int lower = 0; lower < 2; ++lower) {
        const char letter = kLetters[pair * 2 + lower];
        // A letter, at most 11 characters of an int and the terminator fit in the 16 bytes.
        char name[kNumberedNameSize];
        const char* format = plain ? (hex ? "%c%X" : "%c%d") : (hex ? "%c%02X" : "%c%02d");
        std::snprintf(name, sizeof name, format, letter, code);
        FPObj* found = fpDictFind(charStrings, name);
        if (!found) continue;
        if (nameOut) std::memcpy(nameOut, name, sizeof name);
        return found;
      }
    }
  }
  return nullptr;
}

}  // namespace

FPObj* charGlyphLookup(FPDict* charStrings, const char* glyphName, int code, int numbering, int column,
                       char* nameOut) {
  if (!charStrings) return nullptr;
  const bool hex = hexNumbering(numbering);
  const int nameCode = fpEncodingCodeOfName(glyphName, column);
  const bool nameFirst = glyphName && std::strcmp(glyphName, ".notdef") != 0;
  // Both codes are tried either way; only their order changes. A glyph named A at code 200, in a
  // column where A is 65, is looked for as G65 before G200.
  const int order[2] = {nameFirst ? nameCode : code, nameFirst ? code : nameCode};
  for (int candidate : order)
    if (FPObj* found = numberedGlyph(charStrings, candidate, hex, nameOut)) return found;
  return nullptr;
}
