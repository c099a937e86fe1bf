#pragma once
// Setting and freeing one text set of a style.
#include "export/style/trv_style.h"

// Replaces the open and close texts by 16-bit copies of the 8-bit texts
// (null: empty) and sets the priority; the item text and always flag stay.
// 0, or 4 with the entry unchanged.
int sectionEntrySet(SectionEntry* entry, const char* open, const char* close, int priority);

// Frees the entry's texts (the entry itself is its array's).
void sectionEntryFree(SectionEntry* entry);
