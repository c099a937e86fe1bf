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

// m = translate(tx, 0) × m: moves m's origin by tx along its own x axis.
void fpTextTranslate(FPMatrix* m, float tx);

// m = translate(0, ty) × m: moves m's origin by ty along its own y axis, as
// the numbers of a TJ array move vertical text.
void fpTextTranslateVertically(FPMatrix* m, float ty);

// textMatrix = translate(tx, ty) × lineMatrix; lineMatrix = textMatrix.
// The rendering matrix is not recomputed.
void fpTextMoveLine(GState* gs, float tx, float ty);

// The height of one em in page units under the state's rendering matrix;
// below 1 the font box mapped the same way stands in when it maps below 40
// (null font: no stand-in).
float fpTextHeight(const GState* gs, const FPFont* font);
