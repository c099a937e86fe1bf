#pragma once
// Placing character codes: the page-space start and end point of each
// glyph, the run's corners and where the next string starts; the synthetic
// spaces that make wide letter spacing visible to text extraction; joining
// character strings.
#include "core/objects/char_string.h"
#include "core/geometry/geometry_types.h"
#include "doc/content/text_state.h"
#include "doc/page/page_record.h"

// The most entries a string with synthetic spaces may hold; past it the
// codes stay as they are.
constexpr int32_t kTextSpacedMaxCount = 3270;

// Places `codes` in place with the page's current text state (its rendering
// matrix from the current text position, font, size and spacings): each
// entry's start and end point, `quad` the run's corners (bottom-left,
// top-left, top-right, bottom-right) and `end` the point where the next
// string starts, in doubles (fpTextPen). A font that writes
// vertically moves the pen down by each glyph's vertical advance and starts
// each glyph at the pen less its vertical origin; its quad is one em wide
// about the pen's path. A font size of 0 leaves the spacings undivided
// (every point then lies at the text position). 0.
int fpTextLayoutRun(FPPage* page, FPQuad* quad, FPCharString* codes, TextPen* end);

// Places the node's glyphs again from the start matrix `matrix` (shifted by
// the node's baseline shift) with the node's own font, size and spacings,
// skipping unplaced entries; sets runQuad, quad and bbox, and moves
// `matrix`'s translation to the end point.
void fpTextPlaceGlyphs(VisObj* node, FPMatrix* matrix);

// The codes with synthetic spaces, by the page's current text state: after
// a code whose extra spacing exceeds the width of a space comes an unplaced
// entry (the font's space code, or kTextGapCode past twice that width), and
// spaces that spacing shrinks below 10 units are dropped (fonts whose space
// is code 32). A changed string is a new one from the page's chain; `codes`
// itself comes back when nothing changes (under 2 codes, metrics substituted
// by name, more than kTextSpacedMaxCount entries). Null only with error 4.
FPCharString* fpTextInsertSpaces(FPPage* page, FPCharString* codes);
// Whether fpTextInsertSpaces drops `code` from a string of two or more
// codes shown with these spacings (text space units) at font size `size`.
bool fpTextDropsSpace(FPFont* font, int code, float charSpacing, float wordSpacing, float size);

// A new string from the page's chain holding the entries of `first` and then
// `second`. Null when either is null (no error), or with error 4.
FPCharString* fpCharStringJoin(FPPage* page, const FPCharString* first, const FPCharString* second);
