// The Type 2 charstring operators: operands come from the bottom of the
// stack, every element is a delta from the previous point, and stems,
// hint masks and subroutines follow the CFF programs' own rules.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/error_status.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/type2_ops.h"
#include "fonts/font/raw_font.h"
#include "fonts/type1/charstring_internal.h"

namespace {

// The format allows at most 96 stem hints.
constexpr int32_t kType2MaxStems = 96;
// The transient array that put and get work on in Type 2 charstrings has 32 entries.
constexpr int kTransientSize = 32;

float* s(CharStringContext* ctx) { return ctx->stack; }

// Ends an operator that uses up its operands. The caller's rc is worked out before this call, so
// the operator has read the stack by the time count drops to 0; the stack is emptied whether rc
// reports success or an error.
int clearAfter(CharStringContext* ctx, int rc) {
  ctx->count = 0;
  return rc;
}

// Each stem takes two operands, so hintCount grows by half the operand count, and horizontal and
// vertical stems share that one total. The operands themselves go one by one into the record of
// their direction, which continues from where the previous stem operator stopped.
int storeStems(CharStringContext* ctx, bool vertical) {
  StemRecord* stems = &ctx->stems;
  int32_t* stored = vertical ? &stems->vCount : &stems->hCount;
  ctx->hintCount += ctx->count / 2;
  // Checked before anything is stored, so a charstring over the limit leaves the stem records as
  // they were.
  if (ctx->hintCount > kType2MaxStems)
    return trvSetError(kErrLimitCheck, "Charstring declares more than %d stems", kType2MaxStems);
  // Operands beyond kStemPairs are not recorded, but hintCount has already included them. It must,
  // because hintMask derives the length of the mask from that total.
  for (int32_t k = 0; k < ctx->count && *stored < kStemPairs; ++k, ++*stored) {
    if (vertical) stems->v[*stored] = {ctx->stack[k], 0};
    else stems->h[*stored] = {0, ctx->stack[k]};
  }
  return clearAfter(ctx, 0);
}

// Operands still on the stack at a mask operator are stems declared without an operator of their
// own, so they are counted before the mask is measured. Here `count` is the length of the
// charstring and `*pos` the offset just after the operator; ctx->count is the number of operands.
int hintMask(CharStringContext* ctx, int32_t count, int32_t* pos) {
  ctx->hintCount += ctx->count / 2;
  if (ctx->hintCount > kType2MaxStems)
    return trvSetError(kErrLimitCheck, "Charstring declares more than %d stems", kType2MaxStems);
  // The mask has one bit per stem, rounded up to whole bytes: 8 stems take 1 byte, 9 take 2. With
  // no stems one byte is still skipped. A wrong length here would make the interpreter read mask
  // bytes as operators.
  const int32_t maskBytes = std::max<int32_t>(1, (ctx->hintCount + 7) / 8);
  // Compares with the bytes left rather than adding to *pos first, so *pos stays within the
  // charstring when the mask is cut short.
  if (count - *pos < maskBytes) return trvSetError(kErrParsing, "Charstring ends inside a hint mask");
  *pos += maskBytes;
  return clearAfter(ctx, 0);
}

// Draws the operands from `from` up to but not including `to` as (dx, dy) pairs. A single operand
// left at the end is ignored, and the first error stops the drawing.
int lines(CharStringContext* ctx, int32_t from, int32_t to) {
  for (int32_t k = from; k + 1 < to; k += 2)
    if (int rc = charPathLine(ctx, s(ctx)[k], s(ctx)[k + 1])) return rc;
  return 0;
}

// Like lines, but with six deltas per curve; a rest of fewer than six operands draws nothing.
int curves(CharStringContext* ctx, int32_t from, int32_t to) {
  for (int32_t k = from; k + 5 < to; k += 6)
    if (int rc = charPathCurve(ctx, s(ctx) + k)) return rc;
  return 0;
}

// hlineto and vlineto: one line per operand, alternating directions.
int alternatingLines(CharStringContext* ctx, bool horizontal) {
  // For hlineto with 10 20 30 this draws (10, 0), then (0, 20), then (30, 0).
  for (int32_t k = 0; k < ctx->count; ++k, horizontal = !horizontal) {
    const float d = s(ctx)[k];
    if (int rc = horizontal ? charPathLine(ctx, d, 0) : charPathLine(ctx, 0, d)) return rc;
  }
  return 0;
}

// vvcurveto and hhcurveto: an odd count gives the first curve's cross delta.
int sameDirectionCurves(CharStringContext* ctx, bool vertical) {
  int32_t k = 0;
  float cross = 0;
  // Taking the extra operand first moves k to 1, so the groups of four start after it.
  if (ctx->count % 2 == 1) cross = s(ctx)[k++];
  // Only the first curve gets the cross delta, so it is reset to 0 on each step. With operands 7 1
  // 2 3 4, vvcurveto draws 7 1 2 3 0 4 and hhcurveto draws 1 7 2 3 4 0.
  for (; k + 3 < ctx->count; k += 4, cross = 0) {
    const float* a = s(ctx) + k;
    const float vv[6] = {cross, a[0], a[1], a[2], 0, a[3]};
    const float hh[6] = {a[0], cross, a[1], a[2], a[3], 0};
    if (int rc = charPathCurve(ctx, vertical ? vv : hh)) return rc;
  }
  return 0;
}

// hvcurveto and vhcurveto: curves starting horizontally and vertically in
// turn; one operand left after a group ends that curve's other coordinate.
int alternatingCurves(CharStringContext* ctx, bool horizontal) {
  for (int32_t k = 0; k + 3 < ctx->count; k += 4, horizontal = !horizontal) {
    const float* a = s(ctx) + k;
    // Exactly one operand remains only after the final group: with 9 operands the first group
    // leaves 5 and the second leaves 1, so only the second curve reads a[4]. The other curves end
    // exactly horizontal or vertical.
    const float last = ctx->count - (k + 4) == 1 ? a[4] : 0;
    const float h[6] = {a[0], 0, a[1], a[2], last, a[3]};
    const float v[6] = {0, a[0], a[1], a[2], a[3], last};
    if (int rc = charPathCurve(ctx, horizontal ? h : v)) return rc;
  }
  return 0;
}

// Checks the fewest operands each operator can work with, then leaves the drawing to the helpers.
// It does not empty the stack; type2CharOp does that once the result is known.
int pathOp(int op, CharStringContext* ctx) {
  const int32_t n = ctx->count;
  switch (op) {
    case kRMoveTo: return charStackNeed(ctx, 2) ? trvGetError() : charPathMove(ctx, s(ctx)[0], s(ctx)[1]);
    case kHMoveTo: return charStackNeed(ctx, 1) ? trvGetError() : charPathMove(ctx, s(ctx)[0], 0);
    case kVMoveTo: return charStackNeed(ctx, 1) ? trvGetError() : charPathMove(ctx, 0, s(ctx)[0]);
    case kRLineTo: return charStackNeed(ctx, 2) ? trvGetError() : lines(ctx, 0, n);
    case kHLineTo: return charStackNeed(ctx, 1) ? trvGetError() : alternatingLines(ctx, true);
    case kVLineTo: return charStackNeed(ctx, 1) ? trvGetError() : alternatingLines(ctx, false);
    case kRRCurveTo: return charStackNeed(ctx, 6) ? trvGetError() : curves(ctx, 0, n);
    case kRCurveLine: {
      if (charStackNeed(ctx, 8)) return trvGetError();
      // The last two operands are the line, and the curves take the whole groups of six before
      // them. With n = 14, curveEnd is 12: two curves, then the line from operands 12 and 13.
      const int32_t curveEnd = n - 2 - (n - 2) % 6;
      if (int rc = curves(ctx, 0, curveEnd)) return rc;
      return lines(ctx, n - 2, n);
    }
    case kRLineCurve: {
      if (charStackNeed(ctx, 8)) return trvGetError();
      // The mirror case: the last six operands are the curve and the pairs before them are lines,
      // so n = 10 gives two lines and one curve.
      if (int rc = lines(ctx, 0, n - 6)) return rc;
      return curves(ctx, n - 6, n);
    }
    case kVVCurveTo: return charStackNeed(ctx, 4) ? trvGetError() : sameDirectionCurves(ctx, true);
    case kHHCurveTo: return charStackNeed(ctx, 4) ? trvGetError() : sameDirectionCurves(ctx, false);
    case kHVCurveTo: return charStackNeed(ctx, 4) ? trvGetError() : alternatingCurves(ctx, true);
    case kVHCurveTo: return charStackNeed(ctx, 4) ? trvGetError() : alternatingCurves(ctx, false);
    default: return 0;
  }
}

void set6(float* out, float a, float b, float c, float d, float e, float f) {
  out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = e, out[5] = f;
}

// The four flex forms, drawn as their two curves.
int flexOp(int op, CharStringContext* ctx) {
  const float* a = s(ctx);
  float c1[6], c2[6];
  switch (op) {
    case kHFlex:
      if (charStackNeed(ctx, 7)) return trvGetError();
      // hflex leaves out the deltas that are zero. The second curve undoes a[2], the only vertical
      // movement, so the flex ends at the height where it began.
      set6(c1, a[0], 0, a[1], a[2], a[3], 0);
      set6(c2, a[4], 0, a[5], -a[2], a[6], 0);
      break;
    case kFlex:
      // Twelve operands are the two curves; the thirteenth, the flex depth, must be there but is
      // not used because the curves are drawn in any case.
      if (charStackNeed(ctx, 13)) return trvGetError();
      set6(c1, a[0], a[1], a[2], a[3], a[4], a[5]);
      set6(c2, a[6], a[7], a[8], a[9], a[10], a[11]);
      break;
    case kHFlex1:
      if (charStackNeed(ctx, 9)) return trvGetError();
      set6(c1, a[0], a[1], a[2], a[3], a[4], 0);
      // The last vertical delta is the negated sum of the other three, which brings the end point
      // back to the starting height.
      set6(c2, a[5], 0, a[6], a[7], a[8], -(a[1] + a[3] + a[7]));
      break;
    default: {
      if (charStackNeed(ctx, 11)) return trvGetError();
      float dx = 0, dy = 0;
      // Adds up the first five points to find the main direction of flex1, whose last operand
      // gives just one coordinate.
      for (int k = 0; k < 10; k += 2) dx += a[k], dy += a[k + 1];
      set6(c1, a[0], a[1], a[2], a[3], a[4], a[5]);
      const bool horizontal = std::fabs(dx) > std::fabs(dy);
      // The last operand moves along the main direction, and the other coordinate returns to its
      // starting value. With dx = 50 and dy = 3 the last delta is (a[10], -3); with dx = 3 and dy
      // = 50 it is (-3, a[10]).
      set6(c2, a[6], a[7], a[8], a[9], horizontal ? a[10] : -dx, horizontal ? -dy : a[10]);
      break;
    }
  }
  int rc = charPathCurve(ctx, c1);
  if (rc == 0) rc = charPathCurve(ctx, c2);
  return rc;
}

// Pops the subroutine number and runs the subroutine it picks. The operands below the number stay
// on the stack, since a subroutine may use what its caller pushed and leave results behind.
int callIn(CharStringContext* ctx, bool global, int32_t* firstOperator) {
  if (int rc = charStackNeed(ctx, 1)) return rc;
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  const int32_t number = cffSubrLoad(ctx->raw->cff, ctx->localSubrs, global, ctx->stack[--ctx->count], &bytes, &length);
  if (number < 0) return trvGetError();
  // The id is made from the number and the global flag together, as a local and a global
  // subroutine can have the same number.
  return charStringCallSubr(ctx, charSubrId(number, global), bytes, length, firstOperator);
}

// callsubr and callgsubr: the number plus the bias picks the subroutine.
int type2CallSubr(CharStringContext* ctx, int32_t* firstOperator) { return callIn(ctx, false, firstOperator); }
int type2CallGSubr(CharStringContext* ctx, int32_t* firstOperator) { return callIn(ctx, true, firstOperator); }

// endchar: four operands left are an accented character (adx ady bchar
// achar), drawn from its two glyphs once the run ends.
int endChar(CharStringContext* ctx) {
  if (ctx->count >= 4) {
    // Reads the top four operands, not the bottom ones, so that an extra operand beneath them does
    // not shift the values.
    for (int k = 0; k < 4; ++k) ctx->seac[k] = static_cast<int32_t>(ctx->stack[ctx->count - 4 + k]);
    ctx->hasSeac = 1;
  }
  ctx->ended = 1;
  return 0;
}

// Replaces the top operand with f of it; the depth of the stack does not change.
int unary(CharStringContext* ctx, float (*f)(float)) {
  if (int rc = charStackNeed(ctx, 1)) return rc;
  s(ctx)[ctx->count - 1] = f(s(ctx)[ctx->count - 1]);
  return 0;
}

// Replaces the top two operands with one result, passing the lower one first: 7 3 sub gives 4.
int binary(CharStringContext* ctx, float (*f)(float, float)) {
  if (int rc = charStackNeed(ctx, 2)) return rc;
  --ctx->count;
  // After the decrement the second operand lies just above the top of the stack, where it can
  // still be read.
  s(ctx)[ctx->count - 1] = f(s(ctx)[ctx->count - 1], s(ctx)[ctx->count]);
  return 0;
}

// Pops n operands without using them, for operators that take arguments but leave no result.
int removeOperands(CharStringContext* ctx, int32_t n) {
  if (int rc = charStackNeed(ctx, n)) return rc;
  ctx->count -= n;
  return 0;
}

int roll(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 2)) return rc;
  const float n = s(ctx)[ctx->count - 2], j = s(ctx)[ctx->count - 1];
  ctx->count -= 2;
  // The finite and range tests come before the casts, since converting a NaN or an oversized float
  // to an integer is undefined. n is compared with the operands left after n and j were popped.
  if (!std::isfinite(n) || !std::isfinite(j) || n < 0 || n > static_cast<float>(ctx->count))
    return trvSetError(kErrOutOfRange, "Charstring roll beyond the operands");
  const auto count = static_cast<int32_t>(n);
  // Leaves before the divisions by n and count below.
  if (count == 0) return 0;
  // Positive shifts move the top operands down into the rolled block.
  const auto shift = static_cast<int32_t>(std::fmod(std::fmod(j, n) + n, n));
  float* first = s(ctx) + ctx->count - count;
  // Operands a b c with n = 3 and j = 1 give shift 1, so the block is rotated to start at its
  // third element: c a b. With j = -1 the shift becomes 2 and the result is b c a.
  std::rotate(first, first + (count - shift) % count, first + count);
  return 0;
}

int index(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 1)) return rc;
  const float top = s(ctx)[ctx->count - 1];
  // Zero, negative and non-finite values all select the operand just below the index. The cap at
  // 1e6 keeps the cast within int32_t, and such an index then fails the depth test.
  const int32_t i = std::isfinite(top) && top > 0 ? static_cast<int32_t>(std::min(top, 1e6f)) : 0;
  // ctx->count still includes the index itself, so with a b 1 on the stack count is 3 and i = 1
  // reaches a, while i = 2 is refused.
  if (i + 1 >= ctx->count) return trvSetError(kErrStackUnderflow, "Charstring index %d beyond the operands", i);
  s(ctx)[ctx->count - 1] = s(ctx)[ctx->count - 2 - i];
  return 0;
}

// Arithmetic, logic and stack operators. They change only the operands they use, so their results
// stay for the next operator. An operator not listed here leaves the stack alone and reports no
// error.
int otherOp(int op, CharStringContext* ctx) {
  switch (op) {
    case kAnd: return binary(ctx, [](float a, float b) { return a != 0 && b != 0 ? 1.0f : 0.0f; });
    case kOr: return binary(ctx, [](float a, float b) { return a != 0 || b != 0 ? 1.0f : 0.0f; });
    case kNot: return unary(ctx, [](float a) { return a == 0 ? 1.0f : 0.0f; });
    case kAbs: return unary(ctx, [](float a) { return std::fabs(a); });
    case kAdd: return binary(ctx, [](float a, float b) { return a + b; });
    case kSub: return binary(ctx, [](float a, float b) { return a - b; });
    // A divisor closer to zero than 0.0001 gives 0, which keeps infinities and NaN out of the path
    // coordinates.
    case kDiv: return binary(ctx, [](float a, float b) { return std::fabs(b) < 0.0001f ? 0.0f : a / b; });
    case kMul: return binary(ctx, [](float a, float b) { return a * b; });
    case kNeg: return unary(ctx, [](float a) { return -a; });
    case kEq: return binary(ctx, [](float a, float b) { return a == b ? 1.0f : 0.0f; });
    // A negative operand is treated as 0 instead of giving NaN.
    case kSqrt: return unary(ctx, [](float a) { return std::sqrt(std::max(0.0f, a)); });
    case kDrop: return removeOperands(ctx, 1);
    case kStore: return removeOperands(ctx, 4);
    case kLoad: return removeOperands(ctx, 3);
    case kPut: return removeOperands(ctx, 2);
    case kGet: {
      // No transient array is kept: get reads 0.
      if (int rc = charStackNeed(ctx, 1)) return rc;
      s(ctx)[ctx->count - 1] = 0;
      return 0;
    }
    case kIfElse: {
      if (int rc = charStackNeed(ctx, 4)) return rc;
      ctx->count -= 3;
      float* a = s(ctx) + ctx->count - 1;
      // The operands are s1 s2 v1 v2, and s1 stays if v1 <= v2, else s2: 5 7 1 2 leaves 5 and 5 7
      // 2 1 leaves 7. The slots above the new top are still readable after count was lowered.
      a[0] = a[2] <= a[3] ? a[0] : a[1];
      return 0;
    }
    case kRandom: return charStackPush(ctx, 1);
    case kDup: return charStackNeed(ctx, 1) ? trvGetError() : charStackPush(ctx, s(ctx)[ctx->count - 1]);
    case kExch:
      if (int rc = charStackNeed(ctx, 2)) return rc;
      std::swap(s(ctx)[ctx->count - 1], s(ctx)[ctx->count - 2]);
      return 0;
    case kIndex: return index(ctx);
    case kRoll: return roll(ctx);
    default: return 0;
  }
}

}  // namespace

// Runs one operator and returns 0 or an error. Stem, mask, path and flex operators empty the stack
// when they succeed; arithmetic operators and calls keep the remaining operands. `count` and `pos`
// are needed only by hint masks, which have data after the operator, and `firstOperator` is only
// passed on to subroutine calls.
int type2CharOp(int op, CharStringContext* ctx, const uint8_t*, int32_t count, int32_t* pos, int32_t* firstOperator) {
  switch (op) {
    case kHStem: case kHStemHM: return storeStems(ctx, false);
    case kVStem: case kVStemHM: return storeStems(ctx, true);
    case kHintMask: case kCntrMask: return hintMask(ctx, count, pos);
    case kRMoveTo: case kHMoveTo: case kVMoveTo: case kRLineTo: case kHLineTo: case kVLineTo: case kRRCurveTo:
    case kRCurveLine: case kRLineCurve: case kVVCurveTo: case kHHCurveTo: case kHVCurveTo: case kVHCurveTo:
      return clearAfter(ctx, pathOp(op, ctx));
    case kHFlex: case kFlex: case kHFlex1: case kFlex1: return clearAfter(ctx, flexOp(op, ctx));
    case kEndChar: return endChar(ctx);
    case kCallSubr: return type2CallSubr(ctx, firstOperator);
    case kCallGSubr: return type2CallGSubr(ctx, firstOperator);
    case kBlend: return clearAfter(ctx, 0);
    default: return otherOp(op, ctx);
  }
}
