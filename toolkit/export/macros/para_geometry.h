#pragma once
// The geometry of a paragraph being written: its margins, first-line
// indent and line spacing, as the paragraph macros and the paragraph
// styles of a page read them.
#include "core/geometry/geometry_types.h"

struct DItem;
struct LayoutLine;
struct TRVPage;

enum ParaMargin { kMarginFirst, kMarginLeft, kMarginRight };

// The margin of the paragraph from `first` (points): the first line's
// indent against the others, the others' left edge, or the room right of
// the galley; rounded and kept within -72 to 144 unless the document keeps
// its layout.
float paraMargin(TRVPage* page, const LayoutLine* first, int kind);

// The box of the paragraph's lines from `first`.
FPRect paraBox(const LayoutLine* first);

// The galley whose paragraph starts with `first`, or null.
DItem* paraGalley(const LayoutLine* first);

// The main font size of a galley, and of the galley of a paragraph (0
// when the paragraph is in none).
float galleyMainSize(DItem* galley);
float galleyMainSizeOfLine(const LayoutLine* first);
