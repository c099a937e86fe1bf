#pragma once
// INDEX structures of a CFF program and the checked reads they need: every
// count, offset size and offset is checked against the program's bytes.
#include <cstdint>

#include "fonts/cff/cff_program.h"
#include "fonts/sfnt/tt_bytes_internal.h"

// Reads `count` numbers of `size` bytes each (1 to 4: Card8, Card16,
// Offset24 or Offset32) at the reader's position into `values` and moves
// past them. 0, or 1 (nothing read, no error set) for another size or when
// fewer bytes remain.
int cffOffsetsRead(TTBytes* in, uint32_t count, uint8_t size, uint32_t* values);

// Reads the INDEX at the reader's position into `index` (a heap block of
// locations, offsets from the program's start; bias set for `count`) and
// moves past it. 0, or error 36 "Damaged CFF INDEX" for an offset size
// outside 1 to 4, offsets that do not start at 1, fall back or pass the
// data, or 4.
int cffIndexRead(TTBytes* in, CFFSubrIndex* index);

// Error 36 with `what` in the message: the program is refused.
int cffDamaged(const char* what);
