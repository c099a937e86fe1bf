// Operators whose work comes with later parts of the toolkit: each fails
// clearly, naming itself, rather than doing nothing. Delete a line here when
// its operator is built.
#include "core/operators.h"

#define FP_PENDING_OPERATOR(handler, opName) \
  int handler(FPDoc*) { return fpOperatorNotAvailable(opName); }

