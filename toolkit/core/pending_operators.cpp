// Operators whose work comes with later parts of the toolkit: each fails
// clearly, naming itself, rather than doing nothing. Delete a line here when
// its operator is built.
#include "core/operators.h"

#define FP_PENDING_OPERATOR(handler, opName) \
  int handler(FPDoc*) { return fpOperatorNotAvailable(opName); }

FP_PENDING_OPERATOR(fpfBeginText, "BT")
FP_PENDING_OPERATOR(fpfEndText, "ET")
FP_PENDING_OPERATOR(fpfCharSpacing, "Tc")
FP_PENDING_OPERATOR(fpfTextMove, "Td")
FP_PENDING_OPERATOR(fpfTextMoveLeading, "TD")
FP_PENDING_OPERATOR(fpfTextFont, "Tf")
FP_PENDING_OPERATOR(fpfShowText, "Tj")
FP_PENDING_OPERATOR(fpfShowTextArray, "TJ")
FP_PENDING_OPERATOR(fpfTextLeading, "TL")
FP_PENDING_OPERATOR(fpfTextMatrix, "Tm")
FP_PENDING_OPERATOR(fpfTextRender, "Tr")
FP_PENDING_OPERATOR(fpfTextRise, "Ts")
FP_PENDING_OPERATOR(fpfWordSpacing, "Tw")
FP_PENDING_OPERATOR(fpfHorizScale, "Tz")
FP_PENDING_OPERATOR(fpfNextLine, "T*")
FP_PENDING_OPERATOR(fpfNextLineShow, "'")
FP_PENDING_OPERATOR(fpfNextLineShowSpaced, "\"")
FP_PENDING_OPERATOR(fpfGlyphWidth, "d0")
FP_PENDING_OPERATOR(fpfGlyphWidthBox, "d1")
