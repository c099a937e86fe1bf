// Type 2 charstrings turned into Type 1 charstrings: the width becomes
// hsbw, every path operator its Type 1 counterpart, flex its two curves, an
// accented endchar seac; hints are dropped and subroutines inlined.
#include <cmath>
#include <cstring>

#include "core/base/error_status.h"
#include "doc/fonts/type1_write_internal.h"
#include "fonts/cff/cff_numbers.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/type2_ops.h"

namespace {

enum Type1Op {
  kT1HSbw = 13,
  kT1Seac = kEscape * 256 + 6,
};

constexpr uint16_t kCharStringKey = 4330;

float* arg(Type1WriteContext* ctx) { return ctx->stack; }

// The point moved by (dx, dy); the whole-unit delta that reaches it from
// the point written last.
void moveBy(Type1WriteContext* ctx, double dx, double dy, long* outX, long* outY) {
  ctx->x += dx;
  ctx->y += dy;
  const long x = std::lround(ctx->x), y = std::lround(ctx->y);
  *outX = x - ctx->writtenX;
  *outY = y - ctx->writtenY;
  ctx->writtenX = x;
  ctx->writtenY = y;
}

// A move or line as the Type 1 operator `op`: r-operators take both
// deltas, h-operators the x delta, v-operators the y delta.
void segment(Type1WriteContext* ctx, int op, double dx, double dy) {
  long v[2];
  moveBy(ctx, dx, dy, &v[0], &v[1]);
  if (op == kHLineTo || op == kHMoveTo) t1EmitOp(op, &v[0], 1, &ctx->charString);
  else if (op == kVLineTo || op == kVMoveTo) t1EmitOp(op, &v[1], 1, &ctx->charString);
  else t1EmitOp(op, v, 2, &ctx->charString);
}

void curve(Type1WriteContext* ctx, double a, double b, double c, double d, double e, double f) {
  long v[6];
  moveBy(ctx, a, b, &v[0], &v[1]);
  moveBy(ctx, c, d, &v[2], &v[3]);
  moveBy(ctx, e, f, &v[4], &v[5]);
  t1EmitOp(kRRCurveTo, v, 6, &ctx->charString);
}

void curveAt(Type1WriteContext* ctx, int i) {
  const float* s = ctx->stack + i;
  curve(ctx, s[0], s[1], s[2], s[3], s[4], s[5]);
}

// The operators that hint, draw or end the glyph: the first of them decides
// the width. Subroutine calls and arithmetic leave it open.
bool drawsOrHints(int op) {
  if (op == kCallSubr || op == kCallGSubr || op == kReturn) return false;
  return op < kEscapedBase || (op >= kHFlex && op <= kFlex1);
}

void emitWidth(Type1WriteContext* ctx, long width) {
  const long values[2] = {0, width};
  t1EmitOp(kT1HSbw, values, 2, &ctx->charString);
  ctx->width = width;
  ctx->widthDone = 1;
}

// hsbw with the glyph's width: an odd operand (for h/vmoveto a second one)
// is nominalWidthX plus that operand, taken off the stack; else defaultWidthX.
void writeWidth(Type1WriteContext* ctx, int op) {
  const bool moveTo = op == kHMoveTo || op == kVMoveTo;
  const bool given = moveTo ? ctx->count >= 2 : ctx->count % 2 == 1;
  double width = ctx->defaultWidth;
  if (given) {
    width = ctx->nominalWidth + ctx->stack[0];
    std::memmove(ctx->stack, ctx->stack + 1, sizeof(float) * static_cast<std::size_t>(--ctx->count));
  }
  emitWidth(ctx, std::lround(width));
}

// Lines alternating between horizontal and vertical, starting with `first`.
void alternatingLines(Type1WriteContext* ctx, bool horizontal) {
  for (int i = 0; i < ctx->count; ++i, horizontal = !horizontal)
    segment(ctx, horizontal ? kHLineTo : kVLineTo, horizontal ? arg(ctx)[i] : 0, horizontal ? 0 : arg(ctx)[i]);
}

// hvcurveto and vhcurveto: curves of four operands, their tangents
// alternating; a fifth operand left at the end is the last curve's final
// delta across its end tangent.
void alternatingCurves(Type1WriteContext* ctx, bool horizontal) {
  const float* s = ctx->stack;
  for (int i = 0; ctx->count - i >= 4; i += 4, horizontal = !horizontal) {
    const double last = ctx->count - i == 5 ? s[i + 4] : 0;
    if (horizontal) curve(ctx, s[i], 0, s[i + 1], s[i + 2], last, s[i + 3]);
    else curve(ctx, 0, s[i], s[i + 1], s[i + 2], s[i + 3], last);
  }
}

// hhcurveto and vvcurveto: an odd count's first operand starts the first
// curve across its tangent.
void parallelCurves(Type1WriteContext* ctx, bool horizontal) {
  const float* s = ctx->stack;
  int i = ctx->count % 2;
  double across = i ? s[0] : 0;
  for (; ctx->count - i >= 4; i += 4, across = 0) {
    if (horizontal) curve(ctx, s[i], across, s[i + 1], s[i + 2], s[i + 3], 0);
    else curve(ctx, across, s[i], s[i + 1], s[i + 2], 0, s[i + 3]);
  }
}

// The four flex operators: each draws two curves.
void flexCurves(int op, Type1WriteContext* ctx) {
  const float* a = ctx->stack;
  const int needed = op == kHFlex ? 7 : op == kHFlex1 ? 9 : op == kFlex ? 13 : 11;
  if (ctx->count < needed) return;
  if (op == kHFlex) {
    curve(ctx, a[0], 0, a[1], a[2], a[3], 0);
    curve(ctx, a[4], 0, a[5], -a[2], a[6], 0);
  } else if (op == kHFlex1) {
    curve(ctx, a[0], a[1], a[2], a[3], a[4], 0);
    curve(ctx, a[5], 0, a[6], a[7], a[8], -(a[1] + a[3] + a[7]));
  } else if (op == kFlex) {
    curveAt(ctx, 0);
    curveAt(ctx, 6);
  } else {
    double dx = 0, dy = 0;
    for (int k = 0; k < 10; k += 2) dx += a[k], dy += a[k + 1];
    curveAt(ctx, 0);
    const bool horizontal = std::fabs(dx) > std::fabs(dy);
    curve(ctx, a[6], a[7], a[8], a[9], horizontal ? a[10] : -dx, horizontal ? -dy : a[10]);
  }
}

// endchar; four operands left make an accented character from two glyphs
// of the standard encoding: seac, whose accent side bearing is 0 since
// every glyph written starts with hsbw 0.
void endChar(Type1WriteContext* ctx) {
  if (ctx->count >= 4) {
    const float* s = ctx->stack + ctx->count - 4;
    const long values[5] = {0, std::lround(s[0]), std::lround(s[1]), std::lround(s[2]), std::lround(s[3])};
    t1EmitOp(kT1Seac, values, 5, &ctx->charString);
  } else {
    t1EmitOp(kEndChar, nullptr, 0, &ctx->charString);
  }
  ctx->ended = 1;
}

// Stem hints are dropped; a hint mask's bytes are passed over.
int hints(int op, Type1WriteContext* ctx, int32_t length, int32_t* pos) {
  ctx->hintCount += ctx->count / 2;
  if (op != kHintMask && op != kCntrMask) return 0;
  const int32_t maskBytes = (ctx->hintCount + 7) / 8;
  *pos += maskBytes > 0 ? maskBytes : 1;
  if (*pos > length) *pos = length;
  return 0;
}

int callSubr(Type1WriteContext* ctx, bool global) {
  if (ctx->count < 1) return trvSetError(kErrOutOfRange, "Charstring subroutine missing");
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  if (cffSubrLoad(ctx->raw->cff, ctx->localSubrs, global, ctx->stack[--ctx->count], &bytes, &length) < 0)
    return trvGetError();
  if (ctx->depth >= kT2SubrDepth) return trvSetError(kErrLimitCheck, "Charstring subroutines nested too deeply");
  ++ctx->depth;
  const int rc = t2ConvertCharString(ctx, bytes, length);
  --ctx->depth;
  return rc;
}

void push(Type1WriteContext* ctx, float value) {
  if (ctx->count < kT2StackSize) ctx->stack[ctx->count++] = value;
}

// A number at `bytes[*pos]` (its first byte already read as `b0`).
int readNumber(Type1WriteContext* ctx, int b0, const uint8_t* bytes, int32_t length, int32_t* pos) {
  auto need = [&](int32_t n) { return *pos + n <= length; };
  if (b0 == kShortInt) {
    if (!need(2)) return trvSetError(kErrParsing, "Charstring number cut short");
    push(ctx, static_cast<int16_t>(cffCard16(bytes + *pos)));
    *pos += 2;
  } else if (b0 <= 246) {
    push(ctx, static_cast<float>(b0 - 139));
  } else if (b0 <= 254) {
    if (!need(1)) return trvSetError(kErrParsing, "Charstring number cut short");
    const int b1 = bytes[(*pos)++];
    push(ctx, static_cast<float>(b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108));
  } else {
    if (!need(4)) return trvSetError(kErrParsing, "Charstring number cut short");
    push(ctx, static_cast<float>(static_cast<int32_t>(cffOffset32(bytes + *pos)) / 65536.0));
    *pos += 4;
  }
  return 0;
}

}  // namespace

void t1GlyphStart(Type1WriteContext* ctx) {
  ctx->charString.assign(4, '\0');  // the lenIV bytes
  ctx->count = ctx->hintCount = 0;
  ctx->x = ctx->y = 0;
  ctx->writtenX = ctx->writtenY = 0;
  ctx->widthDone = ctx->ended = ctx->depth = 0;
  ctx->budget = kT2OperatorBudget;
}

void t1GlyphEmpty(Type1WriteContext* ctx) {
  const bool widthDone = ctx->widthDone;
  const long width = ctx->width;
  t1GlyphStart(ctx);
  if (widthDone) emitWidth(ctx, width);
}

void t1EmitOp(int op, const long* values, int count, std::string* charString) {
  for (int k = 0; k < count; ++k) {
    const long v = values[k];
    if (v >= -107 && v <= 107) {
      charString->push_back(static_cast<char>(v + 139));
    } else if (v >= 108 && v <= 1131) {
      charString->push_back(static_cast<char>((v - 108) / 256 + 247));
      charString->push_back(static_cast<char>((v - 108) % 256));
    } else if (v >= -1131 && v <= -108) {
      charString->push_back(static_cast<char>(251 - (v + 108) / 256));
      charString->push_back(static_cast<char>(-(v + 108) & 0xFF));
    } else {
      charString->push_back(static_cast<char>(255));
      for (int shift = 24; shift >= 0; shift -= 8)
        charString->push_back(static_cast<char>(static_cast<uint32_t>(v) >> shift & 0xFF));
    }
  }
  if (op >= 256) charString->push_back(static_cast<char>(op >> 8));
  charString->push_back(static_cast<char>(op & 0xFF));
}

int t2ConvertOp(int op, Type1WriteContext* ctx, int32_t length, int32_t* pos) {
  if (--ctx->budget < 0) return trvSetError(kErrLimitCheck, "Charstring runs too long");
  if (op == kCallSubr || op == kCallGSubr) return callSubr(ctx, op == kCallGSubr);
  if (!ctx->widthDone && drawsOrHints(op)) writeWidth(ctx, op);
  const float* s = ctx->stack;
  switch (op) {
    case kHStem: case kVStem: case kHStemHM: case kVStemHM: case kHintMask: case kCntrMask:
      hints(op, ctx, length, pos);
      break;
    case kRMoveTo:
      if (ctx->count >= 2) segment(ctx, kRMoveTo, s[0], s[1]);
      break;
    case kHMoveTo:
      if (ctx->count >= 1) segment(ctx, kHMoveTo, s[0], 0);
      break;
    case kVMoveTo:
      if (ctx->count >= 1) segment(ctx, kVMoveTo, 0, s[0]);
      break;
    case kRLineTo:
      for (int i = 0; ctx->count - i >= 2; i += 2) segment(ctx, kRLineTo, s[i], s[i + 1]);
      break;
    case kHLineTo:
    case kVLineTo:
      alternatingLines(ctx, op == kHLineTo);
      break;
    case kRRCurveTo:
      for (int i = 0; ctx->count - i >= 6; i += 6) curveAt(ctx, i);
      break;
    case kHHCurveTo:
    case kVVCurveTo:
      parallelCurves(ctx, op == kHHCurveTo);
      break;
    case kHVCurveTo:
    case kVHCurveTo:
      alternatingCurves(ctx, op == kHVCurveTo);
      break;
    case kRCurveLine: {
      int i = 0;
      for (; ctx->count - i >= 8; i += 6) curveAt(ctx, i);
      if (ctx->count - i >= 2) segment(ctx, kRLineTo, s[i], s[i + 1]);
      break;
    }
    case kRLineCurve: {
      int i = 0;
      for (; ctx->count - i >= 8; i += 2) segment(ctx, kRLineTo, s[i], s[i + 1]);
      if (ctx->count - i >= 6) curveAt(ctx, i);
      break;
    }
    case kHFlex: case kFlex: case kHFlex1: case kFlex1:
      flexCurves(op, ctx);
      break;
    case kEndChar:
      endChar(ctx);
      break;
    default:
      // return, and the arithmetic and storage operators: the operands stay.
      return 0;
  }
  ctx->count = 0;
  return 0;
}

int t2ConvertCharString(Type1WriteContext* ctx, const uint8_t* bytes, int32_t length) {
  int32_t pos = 0;
  while (pos < length && !ctx->ended) {
    const int b0 = bytes[pos++];
    if (b0 == kShortInt || b0 >= 32) {
      if (int rc = readNumber(ctx, b0, bytes, length, &pos)) return rc;
      continue;
    }
    int op = b0;
    if (b0 == kEscape) {
      if (pos >= length) return trvSetError(kErrParsing, "Charstring operator cut short");
      op = kEscapedBase + bytes[pos++];
    }
    if (op == kReturn) return 0;
    if (int rc = t2ConvertOp(op, ctx, length, &pos)) return rc;
  }
  return 0;
}

void t1WriteCharString(Type1WriteContext* ctx) {
  static const char kHex[] = "0123456789ABCDEF";
  if (!ctx->widthDone) writeWidth(ctx, kEndChar);
  if (!ctx->ended) t1EmitOp(kEndChar, nullptr, 0, &ctx->charString);
  std::string& out = *ctx->out;
  out += std::to_string(ctx->charString.size());
  out += " RD ";
  uint16_t r = kCharStringKey;
  for (char plain : ctx->charString) {
    const uint8_t c = static_cast<uint8_t>(static_cast<uint8_t>(plain) ^ (r >> 8));
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  out += " ND\n";
}
