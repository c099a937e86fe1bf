// The Type 1 charstring operators: operands come from the top of the stack,
// and the current point is kept in character space.
#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "fonts/type1/charstring_internal.h"

namespace {

// Operators of two bytes, 12 and then b, are numbered 120 + b, which keeps them apart from the
// one-byte ones: div is 12 12 and so 132.
enum Type1Op {
  kHStem = 1,
  kVStem = 3,
  kVMoveTo = 4,
  kRLineTo = 5,
  kHLineTo = 6,
  kVLineTo = 7,
  kRRCurveTo = 8,
  kClosePath = 9,
  kCallSubr = 10,
  kHsbw = 13,
  kEndChar = 14,
  kRMoveTo = 21,
  kHMoveTo = 22,
  kVHCurveTo = 30,
  kHVCurveTo = 31,
  kDotSection = 120,
  kVStem3 = 121,
  kHStem3 = 122,
  kSeac = 126,
  kSbw = 127,
  kDiv = 132,
  kCallOtherSubr = 136,
  kSetCurrentPoint = 153,
};

// These two belong to different number ranges: kFlexStart is compared with the number given to
// callothersubr, kFlexEndSubr with the number given to callsubr.
constexpr int kFlexStart = 1;
constexpr int kFlexEndSubr = 0;
// A Type 1 font declares at most 14 stems of each direction.
constexpr int kType1StemValues = 30;

// Operand k of the last n (0 the deepest).
float arg(const CharStringContext* ctx, int n, int k) { return ctx->stack[ctx->count - n + k]; }

// Passes rc through, so that the operands are dropped whether the operator succeeded or failed.
int clearAfter(CharStringContext* ctx, int rc) {
  ctx->count = 0;
  return rc;
}

int storeStems(CharStringContext* ctx, int n, bool vertical) {
  if (int rc = charStackNeed(ctx, n)) return rc;
  StemRecord* stems = &ctx->stems;
  int32_t* stored = vertical ? &stems->vCount : &stems->hCount;
  // n is 2 or 6, so the strict comparison ends at 28 values, which is 14 stems: 26 + 2 is stored,
  // 28 + 2 is not. Stems beyond that are dropped without an error, and their operands are still
  // cleared.
  if (*stored + n < kType1StemValues) {
    for (int k = 0; k < n; ++k) {
      // Positions and widths alternate just as the operands gave them, with no side bearing added;
      // a vertical stem uses x and a horizontal one y.
      const float value = arg(ctx, n, k);
      if (vertical) stems->v[*stored + k] = {value, 0};
      else stems->h[*stored + k] = {0, value};
    }
    *stored += n;
  }
  return clearAfter(ctx, 0);
}

// A move: inside a flex only a visited point; the glyph's first move starts
// from the side-bearing point, so its element is absolute.
int move(CharStringContext* ctx, float dx, float dy) {
  if (ctx->flexCount > 0) {
    charPointMove(&ctx->current, dx, dy);
    if (ctx->flexPointCount < kFlexPoints) ctx->flexPoints[ctx->flexPointCount++] = ctx->current;
    // flexCount runs down while flexPointCount runs up. Once all the points of the flex are
    // visited, a further move goes to the path again.
    --ctx->flexCount;
    return clearAfter(ctx, 0);
  }
  const bool first = ctx->firstMove && !ctx->started;
  // With the current point at (50, 0), a first move of 10 20 is passed as (60, 20), a later one as
  // 10 20. The current point is advanced only afterwards, because the absolute form needs its old
  // value.
  int rc = first ? charPathMove(ctx, ctx->current.x + dx, ctx->current.y + dy) : charPathMove(ctx, dx, dy);
  charPointMove(&ctx->current, dx, dy);
  return clearAfter(ctx, rc);
}

int line(CharStringContext* ctx, float dx, float dy) {
  int rc = charPathLine(ctx, dx, dy);
  charPointMove(&ctx->current, dx, dy);
  return clearAfter(ctx, rc);
}

int curve(CharStringContext* ctx, const float d[6]) {
  int rc = charPathCurve(ctx, d);
  // Each pair is relative to the point before it, so the end point is the sum of all three: 10 0
  // 20 30 0 40 moves the current point by (30, 70).
  for (int k = 0; k < 6; k += 2) charPointMove(&ctx->current, d[k], d[k + 1]);
  return clearAfter(ctx, rc);
}

// The curve from `from` through three points, as deltas.
int curveThrough(CharStringContext* ctx, FPPoint from, const FPPoint* p) {
  // The current point is left alone here; endFlex sets it once both curves are drawn.
  const float d[6] = {p[0].x - from.x, p[0].y - from.y, p[1].x - p[0].x, p[1].y - p[0].y, p[2].x - p[1].x,
                      p[2].y - p[1].y};
  return charPathCurve(ctx, d);
}

// The end of a flex: its two curves through the six points after the
// reference point; a flex that did not visit its seven points is drawn as a
// line to the end point the operands give.
int endFlex(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 3)) return rc;
  // The operands are the flex height, x and y. The height is not read, and x and y are absolute:
  // 50 400 0 ends the flex at (400, 0).
  const FPPoint end = {arg(ctx, 2, 0), arg(ctx, 2, 1)};
  ctx->count -= 3;
  int rc = 0;
  if (ctx->flexPointCount == kFlexPoints) {
    // flexPoints[0] is the reference point and is not drawn. The first curve runs from flexStart
    // through points 1, 2 and 3, the second from point 3 through 4, 5 and 6.
    rc = curveThrough(ctx, ctx->flexStart, ctx->flexPoints + 1);
    if (rc == 0) rc = curveThrough(ctx, ctx->flexPoints[3], ctx->flexPoints + 4);
    ctx->current = ctx->flexPoints[6];
  } else {
    // The moves of the flex shifted the current point without drawing, so it goes back to where
    // the path stands before the line's delta is taken.
    ctx->current = ctx->flexStart;
    rc = charPathLine(ctx, end.x - ctx->current.x, end.y - ctx->current.y);
    ctx->current = end;
  }
  // Both counts are cleared even after a short flex; a flexCount left above 0 would make later
  // moves count as flex points instead of reaching the path.
  ctx->flexCount = 0;
  ctx->flexPointCount = 0;
  return rc;
}

int callSubr(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 1)) return rc;
  const float value = ctx->stack[--ctx->count];
  // Checked before the cast, since converting NaN or a float too large for int32_t is undefined. A
  // negative number passes here and is refused by the lookup below.
  if (!std::isfinite(value) || std::fabs(value) > 65535) return trvSetError(kErrOutOfRange, "Bad charstring subroutine number");
  const auto number = static_cast<int32_t>(value);
  // The flex is drawn before subroutine 0 runs, and takes its three operands off the stack. The
  // subroutine is then still looked up and run like any other.
  if (number == kFlexEndSubr && ctx->flexPointCount > 0)
    if (int rc = endFlex(ctx)) return rc;
  FPArray* subrs = fpDictFindArray(ctx->privateDict, "Subrs");
  FPObj* subr = subrs && number >= 0 && number < fpArrayCount(subrs) ? fpArrayGetObj(subrs, number) : nullptr;
  if (!subr || subr->type != kObjString) {
    // Drops an error the lookup may have left, so that the missing subroutine is what gets
    // reported.
    trvClearError();
    return trvSetError(kErrOutOfRange, "Charstring subroutine %d missing", number);
  }
  int32_t count = 0;
  uint8_t* bytes = charStringDecrypt(subr->v.string, ctx->privateDict, &count);
  if (!bytes) return trvGetError();
  int32_t firstOperator = 0;
  int rc = charStringCallSubr(ctx, number, bytes, count, &firstOperator);
  // The decrypted bytes belong to this call and are freed whether or not the subroutine failed.
  std::free(bytes);
  return rc;
}

// Takes off only the routine number and the argument count below it; the arguments themselves stay
// on the stack. Only kFlexStart has an effect, as move collects the flex points itself.
int callOtherSubr(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 2)) return rc;
  const float othersubr = arg(ctx, 2, 1);
  ctx->count -= 2;
  if (othersubr == kFlexStart) {
    ctx->flexCount = kFlexPoints;
    // The current point is saved before the first flex move changes it: both ways of drawing in
    // endFlex start from here.
    ctx->flexStart = ctx->current;
    ctx->flexPointCount = 0;
  }
  return 0;
}

// n is 2 for hsbw (sbx wx) and 4 for sbw (sbx sby wx wy); the short form takes both y values as 0.
int setWidth(CharStringContext* ctx, int n) {
  if (int rc = charStackNeed(ctx, n)) return rc;
  GlyphOutline* o = ctx->outline;
  const bool both = n == 4;
  const float sbx = arg(ctx, n, 0), sby = both ? arg(ctx, n, 1) : 0;
  o->advanceX = arg(ctx, n, both ? 2 : 1);
  o->advanceY = both ? arg(ctx, n, 3) : 0;
  o->penX += o->advanceX;
  o->penY += o->advanceY;
  o->sideBearingX = sbx;
  o->sideBearingY = sby;
  // Puts the current point at the side-bearing point, from which the glyph's first move is
  // measured.
  charPointMove(&ctx->current, sbx, sby);
  return clearAfter(ctx, 0);
}

// seac: the accented character is drawn from its two glyphs once the run
// ends; the charstring ends with it.
int seac(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 5)) return rc;
  ctx->seacSideBearing = arg(ctx, 5, 0);
  // The accent's side bearing is kept apart; seac[0] to seac[3] get the accent's x and y offset,
  // then the base and accent character codes, with fractions cut off.
  for (int k = 0; k < 4; ++k) ctx->seac[k] = static_cast<int32_t>(arg(ctx, 5, k + 1));
  ctx->hasSeac = 1;
  ctx->ended = 1;
  return clearAfter(ctx, 0);
}

int divide(CharStringContext* ctx) {
  if (int rc = charStackNeed(ctx, 2)) return rc;
  const float num = arg(ctx, 2, 0), den = arg(ctx, 2, 1);
  --ctx->count;
  // The quotient replaces the numerator, so 300 4 div leaves 75. A divisor nearer to zero than
  // 0.0001 gives 0 instead of an infinity or NaN.
  ctx->stack[ctx->count - 1] = std::fabs(den) < 0.0001f ? 0 : num / den;
  return 0;
}

}  // namespace

int type1CharOp(int op, CharStringContext* ctx) {
  int need = 0;
  switch (op) {
    case kVMoveTo: case kHMoveTo: case kHLineTo: case kVLineTo: need = 1; break;
    case kRLineTo: case kRMoveTo: need = 2; break;
    case kVHCurveTo: case kHVCurveTo: need = 4; break;
    case kRRCurveTo: need = 6; break;
    default: break;
  }
  // arg does not check the stack, so the operands read directly in the switch below must be known
  // to be there. Operators with a need of 0 here that read operands check for them in their own
  // functions.
  if (int rc = charStackNeed(ctx, need)) return rc;
  switch (op) {
    case kHStem: return storeStems(ctx, 2, false);
    case kVStem: return storeStems(ctx, 2, true);
    case kHStem3: return storeStems(ctx, 6, false);
    case kVStem3: return storeStems(ctx, 6, true);
    case kVMoveTo: return move(ctx, 0, arg(ctx, 1, 0));
    case kHMoveTo: return move(ctx, arg(ctx, 1, 0), 0);
    case kRMoveTo: return move(ctx, arg(ctx, 2, 0), arg(ctx, 2, 1));
    case kRLineTo: return line(ctx, arg(ctx, 2, 0), arg(ctx, 2, 1));
    case kHLineTo: return line(ctx, arg(ctx, 1, 0), 0);
    case kVLineTo: return line(ctx, 0, arg(ctx, 1, 0));
    case kRRCurveTo: {
      float d[6];
      for (int k = 0; k < 6; ++k) d[k] = arg(ctx, 6, k);
      return curve(ctx, d);
    }
    case kVHCurveTo: {
      // Starts vertical and ends horizontal: 10 20 30 40 becomes the deltas (0, 10), (20, 30),
      // (40, 0).
      const float d[6] = {0, arg(ctx, 4, 0), arg(ctx, 4, 1), arg(ctx, 4, 2), arg(ctx, 4, 3), 0};
      return curve(ctx, d);
    }
    case kHVCurveTo: {
      // Starts horizontal and ends vertical: 10 20 30 40 becomes (10, 0), (20, 30), (0, 40).
      const float d[6] = {arg(ctx, 4, 0), 0, arg(ctx, 4, 1), arg(ctx, 4, 2), 0, arg(ctx, 4, 3)};
      return curve(ctx, d);
    }
    case kClosePath: return clearAfter(ctx, glyphPathClose(ctx->outline));
    case kCallSubr: return callSubr(ctx);
    case kHsbw: return setWidth(ctx, 2);
    case kSbw: return setWidth(ctx, 4);
    case kEndChar: ctx->ended = 1; return 0;
    case kSeac: return seac(ctx);
    case kDiv: return divide(ctx);
    case kCallOtherSubr: return callOtherSubr(ctx);
    // setcurrentpoint moves nothing: after a flex, endFlex has already set the current point.
    case kDotSection: case kSetCurrentPoint: return clearAfter(ctx, 0);
    // The stack is left as it is. For pop (137 here) that is enough: in 3 1 3 callothersubr pop
    // callsubr, the first 3 was never taken off and becomes the subroutine number.
    default: return 0;
  }
}
