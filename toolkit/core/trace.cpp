/*
 * Discards its format and arguments, writes nothing and returns 1.
 */
#include "core/trace.h"

int trvTrace(const char*, ...) { return 1; }
