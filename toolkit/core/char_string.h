#pragma once
// Positioned characters: the glyph codes of a text display-list node with
// the page-space points where each starts and ends.
#include <cstdint>

#include "core/object.h"

struct FPCharEntry {
  uint16_t code;      // one or two bytes, as the font's CMap says
  float startX, startY;
  float endX, endY;
};

struct FPCharString {
  int32_t count;
  FPCharEntry entries[1];  // `count` entries
};

// A character string of `count` zeroed entries, from `chain`, else from the
// heap (tag "fpCharStringAlloc", freed by the caller with free). Null with
// error 19 for a negative or oversized count, error 4 when memory runs out.
FPCharString* fpCharStringAlloc(TRVChain* chain, int32_t count);

// A new character string holding a copy of `count` entries; errors as
// fpCharStringAlloc.
FPCharString* fpCharStringDup(TRVChain* chain, const FPCharEntry* entries, int32_t count);

// One entry per code of `string`: one byte, or two bytes high byte first
// (`width` 1 or 2); length / width entries. Null for another width (no
// error), else errors as fpCharStringAlloc.
FPCharString* fpStringToCharString(TRVChain* chain, const FPSTRING* string, int width);
