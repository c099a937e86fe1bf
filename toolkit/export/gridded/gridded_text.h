#pragma once
// Text of a page kept in its visual layout: each text line placed in a
// character grid by its vertical centre and left edge, rows and columns
// written as lines padded with spaces, with blank lines for vertical gaps.
#include "core/geometry/geometry_types.h"

struct TRVPage;
struct TRVStyle;

// The gridded text of `area` (the page's analysis box when null) written
// through `style` between the style's page section texts: a new text (the
// caller frees it) and its length in units in `*length`; an area without
// text lines gives the page section texts alone. Null with the analysis's
// or the writers' error. Successive pages of one layout document keep the
// character width of the first while their own differs by less than 20%,
// so that their columns line up.
char16_t* trvPageGriddedText(TRVPage* page, TRVStyle* style, const FPRect* area, int* length);

// Forgets the character width kept from the last gridded page, so that a
// later document, even one made at the same address, measures its own.
void trvGriddedTextForget();
