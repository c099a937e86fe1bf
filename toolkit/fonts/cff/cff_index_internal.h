#pragma once
// INDEX structures of a CFF program and the checked reads they need: every
// count, offset size and offset is checked against the program's bytes.
#include <cstdint>

#include "fonts/cff/cff_program.h"
#include "fonts/sfnt/tt_bytes_internal.h"

// Reads the INDEX at the reader's position into `index` (a heap block of
// locations, offsets from the program's start; bias set for `count`) and
// moves past it. 0, or error 36 "Damaged CFF INDEX" for an offset size
// outside 1 to 4, offsets that do not start at 1, fall back or pass the
// data, or 4.
int cffIndexRead(TTBytes* in, CFFSubrIndex* index);

// Error 36 with `what` in the message: the program is refused.
int cffDamaged(const char* what);
