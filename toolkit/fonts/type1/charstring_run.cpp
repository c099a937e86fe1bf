// The charstring interpreter loop shared by Type 1 and Type 2 charstrings:
// operand decoding, the Type 2 width rule, dispatch and subroutine nesting.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/eexec.h"
#include "core/objects/dict_find.h"
#include "fonts/cff/cff_numbers.h"
#include "fonts/cff/cff_program.h"
#include "fonts/font/raw_font.h"
#include "fonts/type1/charstring_internal.h"

namespace {

// 28 is the one operand prefix below 32, so the run loop tests for it by name before it treats a
// low byte as an operator.
constexpr int kShortInt = 28;
constexpr int kEscape = 12;
// Single-byte operators are below 32, so adding 120 keeps escaped ones apart: the bytes 12 11
// become 131 and are not mistaken for return.
constexpr int kEscapedBase = 120;
constexpr int kCallSubr = 10;
constexpr int kReturn = 11;
constexpr int kCallGSubr = 29;
constexpr int kHMoveTo = 22;
constexpr int kVMoveTo = 4;
// Lies between the ids charSubrId makes, local ones from 0 up and global ones from -2 down.
constexpr int kTopLevel = -1;

bool isType2(const CharStringContext* ctx) { return ctx->kind != kRawFontType1; }

int cutShort() { return trvSetError(kErrParsing, "Charstring ends inside a number"); }

// The Type 2 width: an odd operand count (a count other than 1 for the
// single-operand moves) puts the width first. The advance and the stated
// width follow from it or from defaultWidthX.
void takeWidth(CharStringContext* ctx, int op) {
  const bool oneOperand = op == kHMoveTo || op == kVMoveTo;
  // With hmoveto, two operands mean a width and one means none. With other operators three
  // operands mean a width, two or zero none.
  const bool hasWidth = oneOperand ? ctx->count != 1 && ctx->count > 0 : ctx->count % 2 == 1;
  const float defaultWidth = fpDictNumberOr(ctx->privateDict, "defaultWidthX", 0);
  const float nominalWidth = fpDictNumberOr(ctx->privateDict, "nominalWidthX", 0);
  GlyphOutline* outline = ctx->outline;
  float width = defaultWidth;
  if (hasWidth) {
    width = nominalWidth + ctx->stack[0];
    // The width sits at the bottom of the stack, so the rest slides down and the operator finds
    // its own operands from index 0.
    std::memmove(ctx->stack, ctx->stack + 1, sizeof(float) * static_cast<std::size_t>(ctx->count - 1));
    --ctx->count;
  }
  outline->advanceX = outline->statedWidth = width;
  outline->advanceY = 0;
  // The pen is added to, not set, so a second call for the same glyph would count the width twice;
  // clearing *firstOperator prevents that.
  outline->penX += width;
}

// Decodes the operand starting at `bytes[*pos]` (its first byte `v`).
int readOperand(CharStringContext* ctx, const uint8_t* bytes, int32_t count, int32_t* pos, int v) {
  int32_t at = *pos + 1;
  float value = 0;
  if (v == kShortInt) {
    if (count - at < 2) return cutShort();
    value = static_cast<int16_t>(cffCard16(bytes + at));
    at += 2;
  } else if (v <= 246) {
    // One byte covers -107 (32) to 107 (246).
    value = static_cast<float>(v - 139);
  } else if (v <= 250) {
    if (count - at < 1) return cutShort();
    // Continues where one byte stops: 247 0 gives 108 and 250 255 gives 3 * 256 + 255 + 108 =
    // 1131. The next branch mirrors it from -108 to -1131.
    value = static_cast<float>((v - 247) * 256 + bytes[at++] + 108);
  } else if (v <= 254) {
    if (count - at < 1) return cutShort();
    value = static_cast<float>(-(v - 251) * 256 - bytes[at++] - 108);
  } else {
    if (count - at < 4) return cutShort();
    const auto word = static_cast<int32_t>(cffOffset32(bytes + at));
    // Type 2 reads the word as 16.16 fixed point, so 0x00018000 is 1.5; Type 1 reads the same word
    // as the integer 98304.
    value = isType2(ctx) ? static_cast<float>(word / 65536.0) : static_cast<float>(word);
    at += 4;
  }
  *pos = at;
  return charStackPush(ctx, value);
}

}  // namespace

void charStringContextInit(CharStringContext* ctx, FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline) {
  std::memset(ctx, 0, sizeof(CharStringContext));
  ctx->doc = doc;
  ctx->font = font;
  ctx->raw = raw;
  ctx->outline = outline;
  ctx->kind = raw->kind;
  ctx->firstMove = 1;
  ctx->bounds = {0, 1200, 0, 0, 1200, 0};
  ctx->privateDict = raw->privateDict;
  ctx->localSubrs = raw->cff ? &raw->cff->localSubrs : nullptr;
  ctx->budget = kCharOperatorBudget;
  // charStringRun raises the depth on entry, so the glyph's own program runs at level 0.
  ctx->depth = -1;
}

uint8_t* charStringDecrypt(const FPSTRING* program, FPDict* privateDict, int32_t* count) {
  *count = 0;
  if (!program || program->length == 0) return nullptr;
  const int32_t lenIV = fpDictIntOr(privateDict, "lenIV", 4);
  // Past this point, null without an error means the program was too short, and null with one
  // means the allocation failed.
  trvClearError();
  const bool encrypted = lenIV >= 0;
  const uint32_t skip = encrypted ? static_cast<uint32_t>(lenIV) : 0;
  // Also keeps the unsigned subtraction below from wrapping.
  if (program->length <= skip) return nullptr;
  auto* plain = static_cast<uint8_t*>(trvMalloc(program->length - skip, "decrypted charstring proc"));
  if (!plain) return nullptr;
  uint16_t state = kCharStringKey;
  for (uint32_t k = 0; k < program->length; ++k) {
    // The skipped bytes are decrypted too, because the key state for each byte depends on the
    // encrypted bytes before it.
    const uint8_t byte = encrypted ? eexecDecryptByte(&state, program->bytes[k]) : program->bytes[k];
    if (k >= skip) plain[k - skip] = byte;
  }
  *count = static_cast<int32_t>(program->length - skip);
  return plain;
}

uint8_t* charStringCopy(const FPSTRING* program, int32_t* count) {
  *count = 0;
  if (!program || program->length == 0) return nullptr;
  auto* copy = static_cast<uint8_t*>(trvMalloc(program->length, "unencrypted charstring proc"));
  if (!copy) return nullptr;
  std::memcpy(copy, program->bytes, program->length);
  *count = static_cast<int32_t>(program->length);
  return copy;
}

int charStackPush(CharStringContext* ctx, float value) {
  if (isType2(ctx) && ctx->count >= kType2StackLimit)
    return trvSetError(kErrStackOverflow, "Charstring pushes more than %d operands", kType2StackLimit);
  if (ctx->count < kCharStackSize) ctx->stack[ctx->count++] = value;
  return 0;
}

int charStackNeed(const CharStringContext* ctx, int32_t needed) {
  if (ctx->count >= needed) return 0;
  return trvSetError(kErrStackUnderflow, "Charstring operator needs %d operands, has %d", needed, ctx->count);
}

int charStringCallSubr(CharStringContext* ctx, int32_t id, const uint8_t* bytes, int32_t count,
                       int32_t* firstOperator) {
  if (ctx->depth >= kCharSubrDepth) return trvSetError(kErrLimitCheck, "Charstring subroutines nest too deep");
  // Checking every active level catches indirect recursion as well, such as A calling B calling A.
  // Level 0 is the glyph program, not a subroutine.
  for (int32_t level = 1; level <= ctx->depth; ++level)
    if (ctx->calls[level] == id) return trvSetError(kErrLimitCheck, "Charstring subroutine calls itself");
  // Stored one above the current depth, the level charStringRun is about to enter. The depth check
  // above keeps this index at 10 or less, the last slot of calls.
  ctx->calls[ctx->depth + 1] = id;
  return charStringRun(ctx, bytes, count, firstOperator);
}

int charStringRun(CharStringContext* ctx, const uint8_t* bytes, int32_t count, int32_t* firstOperator) {
  if (ctx->depth < 0) ctx->calls[0] = kTopLevel;
  ++ctx->depth;
  int rc = 0;
  int32_t pos = 0;
  // The ended flag lives in the context, so an endchar inside a subroutine also stops each
  // caller's loop.
  while (rc == 0 && !ctx->ended && pos < count) {
    const int v = bytes[pos];
    if (v == kShortInt || v >= 32) {
      rc = readOperand(ctx, bytes, count, &pos, v);
      continue;
    }
    // The budget is shared by all nesting levels and covers operators only; operands have already
    // taken the continue above.
    if (--ctx->budget < 0) {
      rc = trvSetError(kErrLimitCheck, "Charstring runs too long");
      break;
    }
    int op = v;
    ++pos;
    if (v == kEscape) {
      if (pos >= count) {
        rc = cutShort();
        break;
      }
      op = kEscapedBase + bytes[pos++];
    }
    // return ends the subroutine it is in, whatever bytes follow it.
    if (op == kReturn) break;
    if (isType2(ctx)) {
      // The width comes with the first operator that clears the stack:
      // subroutine calls and arithmetic leave it for later.
      if (*firstOperator && op < kEscapedBase && op != kCallSubr && op != kCallGSubr) {
        // The flag is passed down through subroutine calls, so the width is taken once even when
        // the first clearing operator is inside a subroutine.
        takeWidth(ctx, op);
        *firstOperator = 0;
      }
      rc = type2CharOp(op, ctx, bytes, count, &pos, firstOperator);
    } else {
      rc = type1CharOp(op, ctx);
    }
  }
  // Failures leave the loop by break rather than return, so the depth is restored on every path.
  --ctx->depth;
  return rc;
}

void charBBoxUpdate(float dx, float dy, GlyphBounds* b) {
  // Each delta is truncated before it is added: two steps of 0.6 leave curX unchanged. The path
  // builders reject non-finite deltas first, since converting those to an integer is undefined.
  b->curX += static_cast<int32_t>(dx);
  if (b->curX > b->maxX) b->maxX = b->curX;
  else if (b->curX < b->minX) b->minX = b->curX;
  b->curY += static_cast<int32_t>(dy);
  if (b->curY > b->maxY) b->maxY = b->curY;
  else if (b->curY < b->minY) b->minY = b->curY;
}

// Keeps fractions, unlike the integer position in the bounding record.
void charPointMove(FPPoint* current, float dx, float dy) {
  current->x += dx;
  current->y += dy;
}
