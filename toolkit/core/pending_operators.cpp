// Operators whose work comes with later parts of the toolkit: each fails
// clearly, naming itself, rather than doing nothing. Delete a line here when
// its operator is built.
#include "core/operators.h"

#define FP_PENDING_OPERATOR(handler, opName) \
  int handler(FPDoc*) { return fpOperatorNotAvailable(opName); }

FP_PENDING_OPERATOR(fpfBeginMarkedProps, "BDC")
FP_PENDING_OPERATOR(fpfBeginMarked, "BMC")
FP_PENDING_OPERATOR(fpfMarkPointProps, "DP")
FP_PENDING_OPERATOR(fpfMarkPoint, "MP")
FP_PENDING_OPERATOR(fpfEndMarked, "EMC")
FP_PENDING_OPERATOR(fpfInlineImageData, "ID")
