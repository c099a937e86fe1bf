/*
 * Accepts trace calls and discards them, leaving their arguments unread.
 */
#include "core/base/trace.h"

int trvTrace(const char*, ...) { return 1; }
