/*
 * Builds the text rendering matrix and moves the text position held in its translation. That
 * position is also kept in doubles as the pen, which counts only while it rounds to the matrix's
 * floats. Code that writes the matrix alone therefore outdates the pen without clearing it. A line
 * move needs a recompute afterwards to reach the rendering matrix.
 */
#include "doc/content/text_state.h"

#include <cmath>

#include "core/geometry/matrix.h"
#include "fonts/font/font_record.h"

namespace {

FPMatrix freshRenderMatrix(const GState* gs) {
  // The scale is a percentage: 100 at size 12 gives 12 across.
  FPMatrix text = {gs->horizScale * gs->fontSize * 0.01f, 0, 0, gs->fontSize, 0, gs->rise};
  fpMatrixConcat(&text, &text, &gs->textMatrix);
  fpMatrixConcat(&text, &text, &gs->ctm);
  return text;
}

// A Type 3 font whose glyphs all stand within half its em (one made with
// an em ten times its letters) is sized by its box's height, not by its
// nominal em, by which the gaps between its words would read as none.
float type3Height(float height, const FPFont* font) {
  const float box = std::fabs(font->fontMatrix.d) * (font->box.top - font->box.bottom);
  // A box 0.3 em high turns height 12 into 3.6; an empty box changes nothing.
  return box > 0 && box < 0.5f ? height * box : height;
}

}  // namespace

void fpTextRecompute(GState* gs) { gs->renderMatrix = freshRenderMatrix(gs); }

void fpTextRecomputeKeepPos(GState* gs) {
  float e = gs->renderMatrix.e, f = gs->renderMatrix.f;
  fpTextRecompute(gs);
  gs->renderMatrix.e = e;
  gs->renderMatrix.f = f;
}

void fpTextSetRise(GState* gs, float rise) {
  FPMatrix before = freshRenderMatrix(gs);
  gs->rise = rise;
  float e = gs->renderMatrix.e, f = gs->renderMatrix.f;
  fpTextRecompute(gs);
  // Only the rise differs between the two fresh matrices, so adding their difference keeps the
  // advance of text already shown.
  gs->renderMatrix.e = e + (gs->renderMatrix.e - before.e);
  gs->renderMatrix.f = f + (gs->renderMatrix.f - before.f);
}

TextPen fpTextPen(const GState* gs) {
  const FPMatrix& m = gs->renderMatrix;
  if (static_cast<float>(gs->penX) == m.e && static_cast<float>(gs->penY) == m.f) return {gs->penX, gs->penY};
  return {m.e, m.f};
}

void fpTextSetPen(GState* gs, TextPen pen) {
  gs->penX = pen.x, gs->penY = pen.y;
  gs->renderMatrix.e = static_cast<float>(pen.x);
  gs->renderMatrix.f = static_cast<float>(pen.y);
}

void fpTextMovePen(GState* gs, double t, bool vertical) {
  const FPMatrix& m = gs->renderMatrix;
  const TextPen pen = fpTextPen(gs);
  // With a = 12, a TJ number of 100 arrives as t = -0.1 and moves x by -1.2.
  fpTextSetPen(gs, vertical ? TextPen{pen.x + t * m.c, pen.y + t * m.d} : TextPen{pen.x + t * m.a, pen.y + t * m.b});
}

void fpTextMoveLine(GState* gs, float tx, float ty) {
  FPMatrix move = {1, 0, 0, 1, tx, ty};
  // The move comes first, so it is measured in the line matrix's units: under a doubling matrix,
  // tx 10 moves 20.
  fpMatrixConcat(&gs->textMatrix, &move, &gs->lineMatrix);
  gs->lineMatrix = gs->textMatrix;
}

float fpTextHeight(const GState* gs, const FPFont* font) {
  const FPMatrix& r = gs->renderMatrix;
  float height = std::hypot(r.c, r.d);
  if (height >= 1 && font && (font->kind & kFontType3)) return type3Height(height, font);
  if (height >= 1 || !font) return height;
  float width = font->box.right - font->box.left, boxHeight = font->box.top - font->box.bottom;
  // For a 1000 by 1000 box, a = d = 0.01 gives about 14.1, which is used; 0.05 gives about 70.7,
  // so the height stays 0.05.
  float mapped = std::hypot(r.a * width + r.c * boxHeight, r.b * width + r.d * boxHeight);
  return mapped < 40 ? mapped : height;
}
