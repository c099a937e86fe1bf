#pragma once
// Column flow: on a page set in columns text runs down one column and on
// at the top of the next, or resumes below a picture, a caption or a
// break-out box. This finds the page's columns (and whether it is in
// effect one column), numbers galleys by column when asked, and links
// galleys down a column and from column to column.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVPage;

// Values of TRVPage::columnStat.
constexpr uint8_t kColumnsUnknown = 0;
constexpr uint8_t kOneColumn = 1;

// 1 when the page is one column (one column holds more than 90 percent of
// the words), else 0; the statistics are kept for the rest of the
// analysis. With "Column Sorting" galleys are numbered by column.
int columnStats(TRVPage* page);
// The same count over the galleys made so far, kept nowhere: line
// building asks it while the page's galleys are still growing (a page
// without galleys yet counts as one column).
int columnStatsSoFar(TRVPage* page);

// The galleys of `zone` whose width holds x, top to bottom (every galley
// of a one-column page): a new array (freed with free), its length in
// `*count`; null with error 4 "No memory for VLine".
DItem** galleysOnVerticalLine(TRVPage* page, float x, int zone, int* count);

// 1 when galley B continues galley A in column flow.
int columnContinues(DItem* a, DItem* b, int fontCheck);

// Links galleys down their columns and on to the next: 0 or error 4.
int linkColumnFlow(TRVPage* page);
// On a one-column page, chains set side by side in one font, their edges
// aligned, are joined left to right: 0 or error 4.
int joinSideBySideChains(TRVPage* page);
// Body galleys without headlines or a previous galley are attached to a
// galley ending level with them that they may continue.
void attachAlignedGalleys(TRVPage* page);

// The union of a galley's chain, and the chain tests of the passes above.
void chainBox(DItem* galley, FPRect* out);
int sameChainFont(DItem* a, DItem* b);
int chainEdgesAligned(DItem* a, DItem* b);
