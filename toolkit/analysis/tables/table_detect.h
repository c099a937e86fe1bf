#pragma once
// Tables found in the "Tarvel Table Box" items of a page: rows from the
// text's bands, columns from drawn rules and the empty channels between the
// text. Each cell becomes a synthetic table zone, so later passes keep its
// text apart; the export then makes table items of those zones' galleys.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct TRVPage;

// One cell of a detected grid.
struct PageTableCell {
  uint8_t covered;   // a span from another cell covers it
  int32_t zone;      // the synthetic zone of the cell
  int32_t colSpan;
  int32_t rowSpan;
  float grownRight;  // the right edge of its widest word
  FPRect rect;       // its right edge at the column position
};

// A grid detected in a table box, kept by the page until tables are made.
struct PageTable {
  int32_t columns;
  int32_t rows;
  PageTableCell* cells;  // columns x rows, row by row
  FPRect rect;           // the union of its cells
  uint8_t ruled;         // drawn rules were found in the box
  uint8_t made;          // tables were built from it
  FPRect box;
  PageTable* next;
};

// Item flag of a table box: rules are not looked for.
constexpr int32_t kTableBoxNoRules = 0x1;

// The page pass's step: a grid for each table box on the page, advancing
// the progress by `share` over them. 0 or the first error.
int userTableBoxes(TRVPage* page, float share);

// The grid of the words lying in `box` (upright space) of the page. 0, or
// error 4 "Could not allocate memory for Table structure" (and the other
// allocation errors of the detection).
int tableFromBox(const FPRect* box, TRVPage* page, int32_t itemFlags, float share);

// Table items of the grids not made yet whose boxes lie in zone `zone`
// (every grid for a negative zone), one per grid or, with `perRow`, one per
// row; each cell holds the galleys of its zone. 0, 3 "Zone to make tables
// in does not exist", or 4.
int makeZoneTables(TRVPage* page, int perRow, int zone);

// Analyses the page and makes the tables of all its grids: 0 or the error.
int trvPageMakeTables(TRVPage* page);

// Frees the page's grids.
void tableRecordsFree(TRVPage* page);
