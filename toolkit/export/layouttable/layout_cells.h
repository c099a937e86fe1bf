#pragma once
// The cells of a page laid out as one table: each galley and picture a
// rectangle in cell space (from the analysis box's top-left corner, y
// downwards), overlaps between them removed by moving edges.
#include <vector>

struct DItem;
struct TRVPage;

struct LayoutCell {
  DItem* item;
  float top, bottom, left, right;
};

// The rectangle of `item` in the page's cell space: whole units, at least
// one wide and high.
LayoutCell toCellSpace(const TRVPage* page, DItem* item);

// Removes the overlap of cell `p` with the earlier cell `q` by moving the
// edges the overlap's shape chooses (halving it where two edges meet).
void resolveCellOverlap(LayoutCell* p, LayoutCell* q);

// Every later cell against each earlier one.
void resolveAllOverlaps(std::vector<LayoutCell>* cells);

// Cells by top, then left.
bool compareCells(const LayoutCell& a, const LayoutCell& b);
