#pragma once
// Type 1 fonts from CFF programs, for the fonts of EPS pictures: the CFF's
// dictionaries written as PostScript definitions, and every Type 2
// charstring turned into a Type 1 charstring (subroutines inlined), then
// encrypted and written as hexadecimal text. The program has no eexec part.
#include "core/base/buffer.h"
#include "core/objects/object.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// Appends to `out` the Type 1 font program of `raw`, a simple CFF program
// read by the CFF reader (kind 3) for `font`. Every name and string from
// the program is escaped. Returns `out`, or null after freeing it: error 14
// for a program that is not simple CFF, 14 "Invalid Charstring" for a
// CharStrings entry that names no glyph program, the serialisation's error,
// or 4. A glyph program the conversion cannot read (a number cut short,
// subroutines nested too deep or missing, too many operators) is written as
// an empty glyph of its width.
TRVBuffer* fpFontWriteType1(FPDoc* doc, FPFont* font, RawFont* raw, TRVBuffer* out);
