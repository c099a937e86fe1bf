#pragma once
// Tables: display items of kind 2 with rows of cells, each cell holding the
// display items (galleys, nested tables, pictures) that lie in it, chained
// through their next fields. A page's tables are newest first.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct DItem;
struct FPObj;
struct TRVPage;
struct TableCell;

struct TableRow {
  FPObj* element;   // the structure element of a tagged row
  FPRect rect;
  TableCell* cells;
  int32_t cellCount;
  TableCell* currentCell;  // while the table is written
  int32_t currentCellNumber;
  DItem* table;
  TableRow* next;
};

struct TableCell {
  FPObj* element;
  int32_t rowSpan;
  int32_t colSpan;
  uint8_t covered;  // a span from elsewhere covers the position
  uint8_t filler;   // a place-holder keeping rows aligned
  FPRect rect;
  DItem* items;     // chained through their next fields
  TableRow* row;
  TableCell* next;
};

// Tables of a tagged document, found by their structure elements; the
// cell of the word whose marked content lies in a table's cell (made as
// first met), null when it lies in none or the document's "structure
// roles" option is off.
DItem* tableForElement(TRVPage* page, const FPObj* element);
TableRow* rowForElement(DItem* table, const FPObj* element);
TableCell* cellForElement(TableRow* row, const FPObj* element);
TableCell* tableCellForWord(TRVPage* page, FPObj* marked);

// The page as one table ("Tab Table"): rows are bands of its galleys (and
// pictures of at least 2 by 2 samples when asked), columns their left
// edges within 5 percent of the page's width; empty rows stand for blank
// bands, empty cells for skipped columns; a picture's cell holds its place
// only (the picture stays in the page's picture list). 0 (nothing for a
// page without items) or error 4.
int tabTableBuild(TRVPage* page, int withPictures);
// The item's rectangle as a TRVRect.
void trvItemGetRect(const DItem* item, TRVRect* rect);

// A new table item in front of the page's table list; null with error 4
// "Table creation".
DItem* tableCreate(TRVPage* page);
// A new row after the last: null with error 4 "Table row".
TableRow* tableAddRow(DItem* table);
// A new cell after the row's last, with the rectangle copied when given:
// null with error 4 "Table cell".
TableCell* rowAddCell(TableRow* row, int colSpan, int rowSpan, const FPRect* rect, int covered, int filler);
// A cell of the last row `row`, after a filler when a cell above still
// spans into this row's next position.
TableCell* rowAddCellSpanning(DItem* table, TableRow* row, int colSpan, int rowSpan);

// Appends the item to the cell's chain (marked kItemInTableCell); unlinks it.
void cellAddItem(TableCell* cell, DItem* item);
void cellRemoveItem(TableCell* cell, DItem* item);

// The row or cell numbered n from 0, or null.
TableRow* rowAt(DItem* table, int n);
TableCell* cellAt(TableRow* row, int n);
int tableRowCount(const DItem* table);
// The largest per-row sum of column spans of cells neither covered nor fillers.
int tableColumnCount(const DItem* table);
int tableCount(const TRVPage* page);

// The first galley of any cell, rows and cells in order; the table itself
// when it holds none.
DItem* tableFirstGalley(DItem* table);

// Cells without a rectangle take their items', rows their cells', and the
// table its rows' (a table with a rectangle has its cells fitted to it);
// then the table's zone.
void tableComputeRects(DItem* table);
// Rows short of the column count get filler cells.
int tablePadRows(DItem* table);
// Column widths made one per column, the slack shared, cell edges aligned.
void standardiseColWidths(DItem* table);

// Frees every row with its cells, then the item; all tables of a page.
void tableFree(DItem* table);
void trvPageFreeTables(TRVPage* page);
