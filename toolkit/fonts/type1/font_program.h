#pragma once
// What the encoding set-up of a font reads of its font program: the
// numbering of its glyph names, its built-in Encoding, its TrueType code
// table and whether it has a glyph of a given name. The font-program layer
// fills it when it loads a program.
#include "fonts/font/font_record.h"

struct FPProgramGlyphs {
  int numbering;                // FPNumberedStyle of the program's glyph names
  const char* const* encoding;  // built-in Encoding of a Type 1 program: 256 names (null: none), or null
  int rangeEncoding;            // a CFF program whose encoding is in range format
  int trueType;                 // a TrueType program
  int codeTableSize;            // TrueType: entries of its per-code glyph table
  int mapsLowCodes;             // TrueType: a code from 0 to 23 has a glyph
  int (*hasGlyph)(const void* program, const char* name);  // a glyph of that name in its CharStrings
  const void* program;          // passed to hasGlyph
};

// Loads the font's program when it is not loaded and describes it in
// `glyphs`: 0, or non-zero (the error status untouched) when the font has no
// program that can be loaded (fpFontLoadProgram).
int fpFontProgramGlyphs(FPFont* font, FPProgramGlyphs* glyphs);
