#pragma once
// What table detection keeps while it reads one table box: the words in the
// box, their row bands, the column and row lines found and the cells
// recorded inside ruled cells.
#include <cstdint>
#include <vector>

#include "core/geometry/geometry_types.h"

struct TRVPage;
struct WordRec;

constexpr int kMaxRowBands = 256;
constexpr int kMaxTableLines = 1024;

struct TabWord {
  const WordRec* word;
  FPRect box;
  int band;
  bool endOfRow;
};

struct TabExtent {
  float from, to;
};

// A column line (at an x, extents along y) or a row line (at a y, extents
// along x).
struct TabLine {
  float at;
  std::vector<TabExtent> extents;
};

struct RowBand {
  float upper, lower;
};

struct TableInfo {
  FPRect box;
  TRVPage* page;
  std::vector<TabWord> words;  // by band, then left edge
  FPRect wordUnion;
  float minHeight;
  int charWidth;  // whole units
  std::vector<RowBand> bands;  // top first
  std::vector<TabLine> columnLines;
  std::vector<TabLine> rowLines;
  std::vector<FPRect> recorded;
  bool ruled;
};

// Adds a line (nothing once kMaxTableLines exist).
void addLineToTabInfo(std::vector<TabLine>* lines, float at, float from, float to);
// Lines whose positions differ by at most 4 whole units merge into the
// earlier one; the list must be sorted.
void mergeNearLines(std::vector<TabLine>* lines);
// Column lines left to right, row lines top down, near ones merged.
void sortTableLines(TableInfo* info);

// Keeps a cell's rectangle for the gap analysis inside ruled cells: 0, or
// error 4 "Could not allocate memory for recorded table cell".
int addRecordedCell(const FPRect* rect, TableInfo* info);

// The drawn rules in the box as column and row lines, sorted and merged:
// 1 when any were found.
int ruledTableLines(TableInfo* info, float share);

// Column gaps of the words in `region` (the box when null), and with
// `withRowLines` the row lines between their bands: 1 when gaps were
// found. `*result` gets 0 or the error (4 "Failed to allocate memory for
// Table Gaps", 19 "recordGaps" for a region of no width).
int processTableGaps(int* result, TableInfo* info, const FPRect* region, int withRowLines, float share);

// The mean character width of the box's words lying in the region, whole
// units; 0 when none.
int regionCharWidth(const TableInfo* info, const FPRect* region);

// The grid of bands and column lines: with `makeZones` a synthetic table
// zone per cell and the grid kept by the page, else every cell recorded
// and the grid dropped. 0 or the error.
int buildTableGrid(TableInfo* info, int makeZones, float share);
