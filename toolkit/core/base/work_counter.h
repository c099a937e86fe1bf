#pragma once
// A count of the work done by walks and decoders whose length a file
// decides: steps along display lists, visited-set lookups, pages examined,
// bytes decoded. Tests of growth read it before and after an operation, so
// that work growing faster than its input shows as a number, not as time.
#include <cstdint>

// Adds `units` to the count.
void trvWorkAdd(uint64_t units);

// The units counted since the process started.
uint64_t trvWorkDone();
