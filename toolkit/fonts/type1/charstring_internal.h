#pragma once
// The charstring interpreter: one loop decodes the glyph programs of Type 1
// fonts and of CFF-based fonts (Type 2 charstrings) into a glyph outline,
// recording hints and widths. Every run is bounded: subroutines nest at most
// kCharSubrDepth deep and never call themselves, the operand stack never
// over- or underflows (an operator short of operands fails the glyph), and a
// glyph performs at most kCharOperatorBudget operators in all.
#include <cstdint>

#include "core/objects/object.h"
#include "fonts/outline/glyph_outline.h"

struct FPFont;
struct RawFont;
struct CFFSubrIndex;

// The glyph's bounding record: integer extremes of the points visited, and
// the running position. Starts at maxima 0, minima 1200, position 0.
struct GlyphBounds {
  int32_t maxX, minX, curX;
  int32_t maxY, minY, curY;
};

constexpr int kStemPairs = 100;

// Stem values as stored by the hint operators: vertical values in x,
// horizontal ones in y, one value per pair.
struct StemRecord {
  FPPoint v[kStemPairs];
  int32_t vCount;
  FPPoint h[kStemPairs];
  int32_t hCount;
};

constexpr int kCharStackSize = 201;
constexpr int kType2StackLimit = 48;
constexpr int kCharSubrDepth = 10;
constexpr int32_t kCharOperatorBudget = 200000;
constexpr int kFlexPoints = 7;
// Deltas beyond this (or not finite) fail the glyph: no glyph is that large.
constexpr float kCharMaxCoordinate = 1e6f;

struct CharStringContext {
  FPDoc* doc;
  FPFont* font;
  RawFont* raw;
  GlyphOutline* outline;
  GlyphBounds bounds;
  StemRecord stems;
  uint8_t kind;            // the raw font's kind
  int32_t flexCount;       // Type 1: moves of a flex still to come
  float stack[kCharStackSize];
  int32_t count;
  int32_t hintCount;       // Type 2: stems declared so far
  FPPoint current;         // Type 1: the current point in character space
  int32_t firstMove;       // 1 until the glyph's first move
  int32_t started;         // an element was drawn: later elements continue from it
  FPDict* privateDict;     // the Private dictionary in force (CID-keyed CFF: the glyph's)
  const CFFSubrIndex* localSubrs;  // Type 2 local subroutines in force, or null
  int32_t depth;           // subroutine nesting of the running bytes
  int32_t budget;          // operators left for the glyph
  int32_t calls[kCharSubrDepth + 1];  // the subroutine each running level runs (charSubrId)
  FPPoint flexStart;       // Type 1 flex: the point it starts from and the points it visits
  FPPoint flexPoints[kFlexPoints];
  int32_t flexPointCount;
  int32_t ended;           // endchar ran: every level stops
  int32_t seac[4];         // an accented character's adx ady bchar achar (Type 1 seac, Type 2 endchar)
  int32_t hasSeac;
  float seacSideBearing;   // Type 1 seac: asb
};

// Sets up a context for one glyph of `raw`: empty stack, first move pending,
// the bounding record at its start values, the Private dictionary of the
// raw font, the operator budget.
void charStringContextInit(CharStringContext* ctx, FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline);

// Decrypts a Type 1 glyph program with the charstring key, dropping lenIV
// bytes (Private /lenIV, 4 when absent; -1 means not encrypted): a new heap
// block (tag "decrypted charstring proc") that the caller frees, its size in
// `*count`. Null for an empty program, or with error 4.
uint8_t* charStringDecrypt(const FPSTRING* program, FPDict* privateDict, int32_t* count);

// A heap copy (tag "unencrypted charstring proc") of the program's bytes;
// null for an empty program, or with error 4.
uint8_t* charStringCopy(const FPSTRING* program, int32_t* count);

// Interprets `count` bytes at the context's next nesting level. 0 when the
// bytes ran out or endchar ran; otherwise the glyph failed: error 21 for an
// operator short of operands, 20 past the stack limit, 28 past the nesting
// depth, for a subroutine that calls itself, or past the operator budget,
// 36 for a number cut short, 19 for a subroutine number outside its array,
// 4 without memory.
int charStringRun(CharStringContext* ctx, const uint8_t* bytes, int32_t count, int32_t* firstOperator);

// A subroutine's identity within a glyph: local (and Type 1) numbers as
// they are, global ones apart.
inline int32_t charSubrId(int32_t number, bool global) { return global ? -number - 2 : number; }

// Runs subroutine `id` from `bytes`: error 28 when the nesting is at its
// depth or the subroutine is already running, else charStringRun's result.
int charStringCallSubr(CharStringContext* ctx, int32_t id, const uint8_t* bytes, int32_t count,
                       int32_t* firstOperator);

// Pushes one operand: 0, or error 20 past the Type 2 limit. Type 1
// operands past kCharStackSize are dropped.
int charStackPush(CharStringContext* ctx, float value);

// Error 21 unless at least `needed` operands are on the stack.
int charStackNeed(const CharStringContext* ctx, int32_t needed);

// Performs Type 1 operator `op` (escaped operators as 120 + the second byte).
int type1CharOp(int op, CharStringContext* ctx);

// Performs Type 2 operator `op` (escaped as 120 + the second byte); hintmask
// and cntrmask move `*pos` past their mask bytes within `count`.
int type2CharOp(int op, CharStringContext* ctx, const uint8_t* bytes, int32_t count, int32_t* pos,
                int32_t* firstOperator);

// Element builders shared by both charstring kinds: each appends one element
// (a first element that is not a move is preceded by a move to the current
// point) and applies its deltas to the bounding record.
int charPathMove(CharStringContext* ctx, float dx, float dy);
int charPathLine(CharStringContext* ctx, float dx, float dy);
int charPathCurve(CharStringContext* ctx, const float deltas[6]);

// Adds a delta to the bounding record: the position moves, and a coordinate
// beyond an extreme raises the maximum or, failing that, lowers the minimum.
void charBBoxUpdate(float dx, float dy, GlyphBounds* bounds);

// Adds a delta to a current point.
void charPointMove(FPPoint* current, float dx, float dy);
