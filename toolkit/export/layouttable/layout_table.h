#pragma once
// A page laid out as one table: each galley (and, with pictures, each
// picture) a cell, all cell edges one grid, cells spanning the grid rows
// and columns they cover. The table writer then writes the page with the
// style's table, row and cell texts. Also the text and the pictures of the
// table under a table box.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVPage;
struct TRVStyle;

// The page's layout table in front of its tables: with the document's
// "Tab Table" option the page set on tab stops (analysis/tables/table.h),
// else the grid of every cell edge. 0, or error 4.
int trvPageLayoutTable(TRVPage* page, int pictures);
int trvPageBuildLayoutTable(int pictures, TRVPage* page);

// The text of the page's table that overlaps `box` most, written through
// the style: a new text (the caller's) and its length; null when no table
// lies under the box, or with the error. The page's tables must be built.
char16_t* trvPageTableText(TRVPage* page, const FPRect* box, TRVStyle* style, int32_t* length);

// The pictures in that table, rows, cells and items in order: a new array
// (freed with free) and its length; null with count 0 when none, -1 with
// error 4 "Not enough memory for image array" or the analysis's error.
DItem** trvPageTableImages(TRVPage* page, const FPRect* box, int32_t* count);
