#pragma once
// Lookups shared by the output map's writers.
#include "core/base/scoped_free.h"
#include "export/outmap/output_map.h"

// The replacement of `code`, or null.
const char16_t* outputMapReplacement(const OutputMap* map, int code);

// The replacement that writing gives `unit` (U+FFFD takes code 0's), or null
// (also for a null map).
const char16_t* outputMapWritten(const OutputMap* map, char16_t unit);

// `text` after the map's case change: `text` itself (no map, no case mode,
// or no memory for the copy), or the copy kept in `*held`.
const char16_t* outputMapCaseChanged(OutputMap* map, const char16_t* text, ScopedFree<char16_t>* held);
