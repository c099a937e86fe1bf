#pragma once
// The Type 2 to Type 1 charstring conversion behind fpFontWriteType1. For
// the doc library's font writers and their tests.
#include <cstdint>
#include <string>

#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

struct CFFSubrIndex;

// Operands a Type 2 charstring holds at most; more are dropped.
constexpr int kT2StackSize = 49;
// Subroutines nest at most this deep; a glyph runs at most this many operators.
constexpr int kT2SubrDepth = 10;
constexpr int32_t kT2OperatorBudget = 200000;

struct Type1WriteContext {
  FPDoc* doc;
  FPFont* font;
  RawFont* raw;
  std::string* out;          // the program text
  std::string charString;    // the Type 1 charstring being built (plain)
  float stack[kT2StackSize];
  int32_t count;
  int32_t hintCount;
  // The exact current point, and the whole-unit point the Type 1
  // charstring has reached: each delta written is the difference of
  // rounded points, so rounding never drifts.
  double x, y;
  long writtenX, writtenY;
  int32_t widthDone;         // hsbw written
  long width;                // with this width
  int32_t ended;             // endchar (or seac) written
  int32_t depth;             // subroutine nesting
  int32_t budget;            // operators left
  const CFFSubrIndex* localSubrs;
  float defaultWidth, nominalWidth;
};

// Sets the context up for a new glyph of its raw font: an empty charstring
// starting with the four lenIV bytes, empty stack, point at the origin.
void t1GlyphStart(Type1WriteContext* ctx);

// Drops what the glyph drew so far, keeping its width once written: the
// glyph is written empty.
void t1GlyphEmpty(Type1WriteContext* ctx);

// Converts `length` Type 2 bytes (a glyph program, or an inlined
// subroutine), appending Type 1 operators to the context's charstring. 0,
// or error 36 for a number cut short, 28 past the nesting depth or the
// operator budget, 19 for a missing subroutine.
int t2ConvertCharString(Type1WriteContext* ctx, const uint8_t* bytes, int32_t length);

// Converts operator `op` (escaped ones as 120 + the second byte) over the
// operands on the stack; hintmask and cntrmask move `*pos` past their mask
// bytes, within `length`.
int t2ConvertOp(int op, Type1WriteContext* ctx, int32_t length, int32_t* pos);

// Appends `count` numbers in Type 1 encoding and then operator `op` (12 and
// the second byte for escaped ones, given as 12 * 256 + second byte).
void t1EmitOp(int op, const long* values, int count, std::string* charString);

// Encrypts the charstring with the Type 1 charstring key (4330) and appends
// "<length> RD <hex digits> ND\n" to the program text.
void t1WriteCharString(Type1WriteContext* ctx);
