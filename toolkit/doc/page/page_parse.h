#pragma once
// Reading a page's content streams into its display list, and parsing an
// extra content stream (a form, a glyph procedure, an appearance) into a
// list of its own.
#include "core/geometry/geometry_types.h"
#include "core/filters/stream_record.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// Empties the display list (the decoded image data its images cached is
// freed, the chain rewound) and starts a fresh graphics state from the base
// matrix with no saved state and no current path; the incomplete mark is
// cleared. 0; a null page is ignored.
int fpPageReset(FPPage* page);

// Reads the page's own /Contents (a stream, or an array of streams run in
// order) into its display list, unless the page is parsed already (0).
// Content strings go into the page's chain. A failing operator or a limit
// (the graphics-state stack) is passed over and marks the page incomplete;
// the list is then tidied and the modified counter cleared. A page without
// /Contents stays unparsed and empty (0). Errors: 35 "Page contents not a
// stream or array", 12 "Contents array must contain streams", a stream or
// reference that cannot be loaded (each returned at once, the page then
// unparsed); 4 or 28 "Program runs too long" when the content ran out of
// memory or steps (the page is then parsed with what was read and marked
// incomplete); the change-id or widget step's error.
int fpPageParse(FPPage* page);

// 1 when the page is parsed and its list holds all of its content.
int fpPageIsComplete(const FPPage* page);

// Parses `stream` into a new list whose nodes come from `chain` (rewound
// first), with `matrix` applied before the page's CTM and, when given,
// `colour` as the fill colour; the page's own list, chain and state are
// kept. Returns the new list's first node (null also for an empty list),
// owned by `chain`. Null with error 36 "Page has not yet been parsed", or
// the rewind's or run's error.
VisObj* fpPageParseStreamToList(FPPage* page, FPStream* stream, TRVChain* chain, const FPMatrix* matrix,
                                const FPColour* colour);
