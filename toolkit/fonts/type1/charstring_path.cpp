// The elements charstrings draw, with the bounding record they keep.
#include <cmath>

#include "core/base/error_status.h"
#include "fonts/font/raw_font.h"
#include "fonts/type1/charstring_internal.h"

namespace {

// A glyph drawn without a first move starts where the pen stands: Type 1's
// current point (the side-bearing point at first), the origin for Type 2.
int startIfNeeded(CharStringContext* ctx) {
  if (ctx->started) return 0;
  const bool type1 = ctx->kind == kRawFontType1;
  return charPathMove(ctx, type1 ? ctx->current.x : 0, type1 ? ctx->current.y : 0);
}

bool finite(const float* values, int count) {
  for (int k = 0; k < count; ++k)
    if (!std::isfinite(values[k]) || std::fabs(values[k]) > kCharMaxCoordinate) return false;
  return true;
}

int outOfRange() { return trvSetError(kErrOutOfRange, "Charstring coordinates out of range"); }

}  // namespace

int charPathMove(CharStringContext* ctx, float dx, float dy) {
  const float d[2] = {dx, dy};
  if (!finite(d, 2)) return outOfRange();
  ctx->started = 1;
  ctx->firstMove = 0;
  charBBoxUpdate(dx, dy, &ctx->bounds);
  return glyphPathMoveTo(ctx->outline, dx, dy);
}

int charPathLine(CharStringContext* ctx, float dx, float dy) {
  const float d[2] = {dx, dy};
  if (!finite(d, 2)) return outOfRange();
  if (int rc = startIfNeeded(ctx)) return rc;
  charBBoxUpdate(dx, dy, &ctx->bounds);
  return glyphPathLineTo(ctx->outline, dx, dy);
}

int charPathCurve(CharStringContext* ctx, const float d[6]) {
  if (!finite(d, 6)) return outOfRange();
  if (int rc = startIfNeeded(ctx)) return rc;
  for (int k = 0; k < 6; k += 2) charBBoxUpdate(d[k], d[k + 1], &ctx->bounds);
  return glyphPathCurveTo(ctx->outline, d);
}
