#pragma once
// Error diffusion of 8-bit grey rows to 1-bit pixels.
#include <cstdint>

// Turns `row` (`count` grey bytes) into packed 1-bit pixels, most significant
// bit first, written over the start of `row`; the rest of its `count` bytes is
// cleared. A pixel above 128 gives bit 1, swapped when `invert` is set.
// `errorRow` and `workRow` are the caller's `count` ints: the error row carries
// errors from this row to the next. `*clean` on entry says the previous row left
// no error (the error row is then not read); on return, whether this row left none.
void fpDitherRowTo1Bit(std::uint8_t* row, int* errorRow, int* workRow, int count, bool invert, bool* clean);
