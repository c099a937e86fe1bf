#pragma once
// Making positioned-character records.
#include <cstdint>

#include "core/objects/char_string.h"
#include "core/objects/object.h"

// A character string of `count` zeroed entries, from `chain`, else from the
// heap (tag "fpCharStringAlloc", freed by the caller with free). Null with
// error 19 for a negative or oversized count, error 4 when memory runs out.
FPCharString* fpCharStringAlloc(TRVChain* chain, int32_t count);

// A new character string holding a copy of `count` entries; errors as
// fpCharStringAlloc.
FPCharString* fpCharStringDup(TRVChain* chain, const FPCharEntry* entries, int32_t count);

// Stores the codes of `string` in `out` (room for length / width entries),
// one byte or two bytes high byte first (`width` 1 or 2), positions zeroed;
// returns their count.
int32_t fpStringFillCharEntries(FPCharEntry* out, const FPSTRING* string, int width);

// One entry per code of `string`: one byte, or two bytes high byte first
// (`width` 1 or 2); length / width entries. Null for another width (no
// error), else errors as fpCharStringAlloc.
FPCharString* fpStringToCharString(TRVChain* chain, const FPSTRING* string, int width);
