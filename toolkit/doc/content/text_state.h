#pragma once
// The text state of a graphics state: the text rendering matrix, whose
// translation carries the current text position, and the moves of the text
// and line matrices.
#include "doc/content/gstate.h"

// renderMatrix = [horizScale × fontSize × 0.01, 0, 0, fontSize, 0, rise]
// × textMatrix × ctm.
void fpTextRecompute(GState* gs);

// fpTextRecompute keeping the current text position (the old translation).
void fpTextRecomputeKeepPos(GState* gs);

// Sets the rise and moves the current text position by the change of rise
// along the text's vertical axis, so that raised text starts where the
// previous string ended, only higher.
void fpTextSetRise(GState* gs, float rise);

// A text position in page space, in doubles.
struct TextPen {
  double x, y;
};

// The current text position: the state's pen where it rounds to the
// rendering matrix's translation, else that translation (set since by Td,
// Tm, a rise or a new matrix).
TextPen fpTextPen(const GState* gs);

// Moves the current text position to `pen`: the rendering matrix's
// translation is the pen rounded to floats.
void fpTextSetPen(GState* gs, TextPen pen);

// Moves the current text position by `t` along the rendering matrix's own x
// axis, or its y axis when `vertical` (as the numbers of a TJ array move
// vertical text).
void fpTextMovePen(GState* gs, double t, bool vertical);

// textMatrix = translate(tx, ty) × lineMatrix; lineMatrix = textMatrix.
// The rendering matrix is not recomputed.
void fpTextMoveLine(GState* gs, float tx, float ty);

// The height of one em in page units under the state's rendering matrix;
// below 1 the font box mapped the same way stands in when it maps below 40
// (null font: no stand-in).
float fpTextHeight(const GState* gs, const FPFont* font);
