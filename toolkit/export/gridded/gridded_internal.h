#pragma once
// The stages of the gridded text: the area's lines as elements, the row
// bands that hold them, their left edges snapped to shared columns, their
// cells, and the grid written.
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"

struct LayoutLine;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;

// What a line's leading and trailing spaces become: written as nothing.
constexpr char16_t kHiddenSpace = 0xFFFA;

// Row bands beyond this many are not made: their lines are not written.
constexpr int kMaxGridBands = 1024;

struct GridElement {
  LayoutLine* line;  // null for a form field or a picture
  FPRect rect;  // left: the first word's left edge; right: the last word's right edge
  int visible;  // characters other than hidden spaces and word separators
  std::u16string item;  // without a line: the item as the style writes it, ready for the sinks
};

struct GridBand {
  float upper, lower;
  std::vector<GridElement*> cells;  // one per column; null: empty
};

struct Grid {
  FPRect area;
  std::vector<GridElement> elements;
  std::vector<GridBand> bands;
  float charWidth;
  float lineHeight;     // of the main font's lines
  float minLineHeight;  // of all lines
  float stageShare;     // progress of each stage
};

// One item's part of a stage's progress, `count` items in the stage: 0, or
// 31 on a cancel.
int gridAdvance(const Grid* grid, std::size_t count);

// The lines lying inside the area, and the grid's character width and line
// heights: 0 or the error.
int getElements(TRVPage* page, Grid* grid);
// The form fields and pictures inside the area, placed like lines: a
// field's value as its widget section writes it (a text field's, a choice
// field's), a picture's reference as the picture section writes it. 0 or
// the error.
int getItemElements(TRVPage* page, TRVStyle* style, Grid* grid);
// One row band per distinct line centre: 0, or 31 on a cancel.
int findGridLines(Grid* grid);
// Left edges within half a character of one seen before take its place.
int setLeftEdges(Grid* grid);
// Every element into a cell of its band: 0, or 31 on a cancel.
int assignElementsToLines(Grid* grid);
// The bands written as text lines: 0 or the error.
int writeGrid(Grid* grid, TRVPage* page, TRVStyle* style);
// The stages over `area` with `share` of progress: 0 or the error.
int writeGriddedArea(const FPRect* area, TRVPage* page, TRVStyle* style, float share);

// Forgets the character width kept from the previous page unless it came
// from `doc`.
void gridStateFollow(const TRVDoc* doc);
