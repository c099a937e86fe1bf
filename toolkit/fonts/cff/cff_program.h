#pragma once
// What the toolkit keeps of a parsed CFF program besides the dictionaries it
// builds: where each glyph program and subroutine lies in the program bytes
// (every location checked to lie inside them when the program is read), the
// charset, and the font dictionaries of CID-keyed fonts.
#include <cstdint>

#include "core/objects/object.h"

// One INDEX element: its offset from the start of the program and its length.
struct CFFSubrLocation {
  uint32_t offset;
  uint32_t length;
};

// The elements of one INDEX (subroutines or glyph programs) with the bias a
// callsubr adds to a subroutine number.
struct CFFSubrIndex {
  CFFSubrLocation* items;  // heap block, count entries
  int32_t count;
  int32_t bias;
};

// One font dictionary of a CID-keyed font's FDArray, read on first need.
struct CFFFontDictRef {
  FPDict* fontDict;         // null until read
  FPDict* privateDict;      // its Private dictionary, null until read
  CFFSubrIndex localSubrs;  // its local subroutines
  uint32_t offset;          // of its DICT data in the program
  uint32_t length;
  int32_t failed;           // reading it failed: glyphs that select it are not drawn
};

struct CFFProgram {
  const uint8_t* data;      // the CFF bytes (inside the raw font's program bytes)
  uint32_t size;
  CFFSubrIndex charStrings;  // one element per glyph
  CFFSubrIndex globalSubrs;
  CFFSubrIndex localSubrs;   // of the top-level Private DICT
  CFFSubrIndex strings;      // the program's own strings (string IDs from 391)
  uint16_t* charset;         // per glyph: its SID, or its CID in a CID-keyed font
  uint8_t* fdSelect;         // CID-keyed: font dictionary per glyph
  CFFFontDictRef* fdArray;
  int32_t fdCount;
  int32_t cidKeyed;
};

// The bias callsubr and callgsubr add for `count` subroutines.
int32_t cffSubrBias(int32_t count);

// The subroutine that callsubr (of `local`, the current local subroutines)
// or, `global`, callgsubr names with the operand `value` plus the bias: its
// bytes inside the program in `*bytes` and `*length`. The subroutine's
// number, or -1 with error 19 "Charstring subroutine missing" (no such
// subroutines, an operand that is no number) or "Charstring subroutine %d
// missing".
int32_t cffSubrLoad(const CFFProgram* cff, const CFFSubrIndex* local, bool global, float value, const uint8_t** bytes,
                    int32_t* length);

// Frees the program's blocks and the record; null is ignored.
void cffProgramFree(CFFProgram* program);
