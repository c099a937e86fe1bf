/*
 * Turns page items into rectangles with y growing downwards, and moves their edges to take away
 * overlaps. toCellSpace makes the rectangles; resolveAllOverlaps then takes them in pairs through
 * resolveCellOverlap, which finds the edges of one cell that lie in the other, picks a move from
 * them and applies it. Moves change the cells in place, so sorting with compareCells has to come
 * afterwards.
 */
#include "export/layouttable/layout_cells.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"

namespace {

// The moves of an overlap: which edges meet where.
enum Move { kNone = -1, kPRightQLeft, kQRightPLeft, kPBottomQTop, kQBottomPTop, kShiftRight, kShiftLeft, kShiftDown, kShiftUp };

// Touching counts as lying inside, since inside() and between() include the borders.
struct Edges {
  bool top = false, bottom = false, left = false, right = false;
};

bool inside(const LayoutCell& p, float x, float y) { return x >= p.left && x <= p.right && y >= p.top && y <= p.bottom; }

bool between(float v, float low, float high) { return v >= low && v <= high; }

// Which of q's edges lie in p, and whether q spans p both ways.
Edges edgesIn(const LayoutCell& p, const LayoutCell& q, bool* encloses) {
  const bool tl = inside(p, q.left, q.top), tr = inside(p, q.right, q.top);
  const bool bl = inside(p, q.left, q.bottom), br = inside(p, q.right, q.bottom);
  Edges in{tl || tr, bl || br, tl || bl, tr || br};
  const bool across = q.left <= p.left && q.right >= p.right;
  const bool down = q.top <= p.top && p.bottom <= q.bottom;
  // Where q reaches past p on both sides, its corners lie outside p although its top or bottom
  // edge may still cross p, so here the height alone decides.
  if (across) {
    in.top = in.top || between(q.top, p.top, p.bottom);
    in.bottom = in.bottom || between(q.bottom, p.top, p.bottom);
  }
  if (down) {
    in.left = in.left || between(q.left, p.left, p.right);
    in.right = in.right || between(q.right, p.left, p.right);
  }
  *encloses = across && down;
  return in;
}

// p is the outer cell. Each distance is the strip p would lose by giving way on one side, and the
// smallest is given up. With p from 0 to 100 both ways and q from 10 to 20 down and 40 to 60
// across, d1 is 20, d2 60, d3 90 and d4 60, so p's top moves.
Move enclosure(const LayoutCell& p, const LayoutCell& q) {
  const float d1 = q.bottom - p.top, d2 = q.right - p.left, d3 = p.bottom - q.top, d4 = p.right - q.left;
  if (d1 <= d2 && d1 <= d3 && d1 <= d4) return kShiftUp;
  if (d3 <= d1 && d3 <= d2 && d3 <= d4) return kShiftDown;
  if (d2 <= d4 && d2 <= d1 && d2 <= d3) return kShiftLeft;
  return kShiftRight;
}

// q's left edge is known to lie in p. If its right edge does too, p gives way on the side where
// less of it sticks out; a tie picks kShiftLeft.
Move ruleL(const LayoutCell& p, const LayoutCell& q, const Edges& in) {
  if (!in.right) return kPRightQLeft;
  return p.right - q.right < q.left - p.left ? kShiftRight : kShiftLeft;
}

// Where q overlaps a corner of p, the cells part across the thinner side of the common part: 30
// wide and 5 high makes a top meet a bottom.
Move oneOfTopBottom(const LayoutCell& p, const LayoutCell& q, const Edges& in) {
  if (!in.left && in.right) {
    if (in.top) return q.right - p.left > p.bottom - q.top ? kPBottomQTop : kQRightPLeft;
    return q.right - p.left > q.bottom - p.top ? kQBottomPTop : kQRightPLeft;
  }
  if (in.left && !in.right) {
    if (in.top) return p.bottom - q.top < p.right - q.left ? kPBottomQTop : kPRightQLeft;
    return q.bottom - p.top < p.right - q.left ? kQBottomPTop : kPRightQLeft;
  }
  return in.top ? kPBottomQTop : kQBottomPTop;
}

Move chooseMove(const LayoutCell& p, const LayoutCell& q, const Edges& in, bool encloses) {
  if (encloses) return kNone;  // the enclosure rule
  // With neither horizontal edge in p, q runs past p above and below, so the two can only part
  // sideways.
  if (!in.top && !in.bottom) {
    if (in.left) return ruleL(p, q, in);
    return in.right ? kQRightPLeft : kNone;
  }
  if (in.top && in.bottom) {
    // All four edges in p is enclosure, which resolveCellOverlap handles before it gets here.
    if (in.left && in.right) return kNone;
    if (in.left) return ruleL(p, q, in);
    if (in.right) return kQRightPLeft;
    return p.bottom - q.bottom < q.top - p.top ? kShiftDown : kShiftUp;
  }
  return oneOfTopBottom(p, q, in);
}

// Both edges take the very same value, 10 and 14 both becoming 12, so they later give one grid
// line and not two.
void meet(float* a, float* b) { *a = *b = (*a + *b) / 2; }

void apply(LayoutCell* p, LayoutCell* q, Move move) {
  const float w = q->right - q->left, h = q->bottom - q->top;
  switch (move) {
    case kPRightQLeft: meet(&p->right, &q->left); break;
    case kQRightPLeft: meet(&q->right, &p->left); break;
    case kPBottomQTop: meet(&p->bottom, &q->top); break;
    case kQBottomPTop: meet(&q->bottom, &p->top); break;
    case kShiftRight:
      if (p->left - q->left > w) p->right = q->left;
      else p->right = q->left = q->left + w / 2;
      break;
    case kShiftLeft:
      // p gives way alone only if what remains right of q is wider than q; otherwise they split
      // q's width. For two equal cells from 0 to 10, q becomes 0 to 5 and p 5 to 10.
      if (w < p->right - q->right) p->left = q->right;
      else p->left = q->right = q->right - w / 2;
      break;
    case kShiftDown:
      if (p->top - q->top > h) p->bottom = q->top;
      else p->bottom = q->top = q->top + h / 2;
      break;
    case kShiftUp:
      if (h < p->bottom - q->bottom) p->top = q->bottom;
      else p->top = q->bottom = q->bottom - h / 2;
      break;
    default: break;
  }
}

// Strict comparisons: cells that merely share an edge do not overlap.
bool overlaps(const LayoutCell& a, const LayoutCell& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

LayoutCell toCellSpace(const TRVPage* page, DItem* item) {
  const FPRect& box = page->analysisBox;
  const float height = box.top - box.bottom;
  // Page y grows upwards and is turned over here: with a box from 0 to 800, an item top of 700
  // becomes 100.
  LayoutCell cell{item, std::trunc(height - (item->rect.top - box.bottom)), std::trunc(height - (item->rect.bottom - box.bottom)),
                  std::trunc(item->rect.left - box.left), std::trunc(item->rect.right - box.left)};
  // Truncation can empty a thin item, 10.2 to 10.8 giving 10 to 10; one unit makes it span a grid
  // column.
  if (cell.right <= cell.left) cell.right = cell.left + 1;
  if (cell.bottom <= cell.top) cell.bottom = cell.top + 1;
  return cell;
}

void resolveCellOverlap(LayoutCell* p, LayoutCell* q) {
  if (!overlaps(*p, *q)) return;
  bool encloses = false;
  const Edges in = edgesIn(*p, *q, &encloses);
  const bool enclosed = encloses || (in.top && in.bottom && in.left && in.right);
  if (!enclosed) {
    apply(p, q, chooseMove(*p, *q, in, false));
    return;
  }
  // The enclosing cell is the one the other's top-left corner lies in.
  if (!inside(*p, q->left, q->top)) std::swap(p, q);
  apply(p, q, enclosure(*p, *q));
}

void resolveAllOverlaps(std::vector<LayoutCell>* cells) {
  // Earlier cells may change too, and later pairs work with the moved edges.
  for (std::size_t i = 1; i < cells->size(); ++i)
    for (std::size_t j = 0; j < i; ++j) resolveCellOverlap(&(*cells)[i], &(*cells)[j]);
}

// The table builder walks the cells with one forward cursor, row by row and left to right, and
// relies on this order.
bool compareCells(const LayoutCell& a, const LayoutCell& b) {
  if (a.top != b.top) return a.top < b.top;
  return a.left < b.left;
}
