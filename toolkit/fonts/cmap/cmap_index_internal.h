#pragma once
// The lookup structure of a CMap: its entries flattened, in order of
// definition, into sorted segments that each take their values from the one
// entry that holds their codes first. Made on the first lookup after a
// change, so CMaps of tens of thousands of entries answer in log time.
#include "fonts/cmap/cmap.h"

// The first entry, in order of definition, whose range holds `code`; null
// when none does (or for a null CMap).
const FPCMapEntry* cmapFindEntry(CMap* cmap, uint32_t code);

// The first code, by codespace range in order and then by code, that is
// mapped and gives exactly the one value `value`; -1 when none.
int cmapReverseLookup(CMap* cmap, int value);

// Drops the structure; the next lookup makes it again.
void cmapIndexDrop(CMap* cmap);
