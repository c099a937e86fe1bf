/*
 * Creates one pending target that answers all three date names.
 */
#include "export/macros/date_macros.h"

#include "export/macros/pending_macro.h"

SrepTarget* dateTargetCreate() { return pendingTargetCreate("TODAY|TOMORROW|YESTERDAY", 1); }
