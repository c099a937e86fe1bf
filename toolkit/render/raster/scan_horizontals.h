#pragma once
// The horizontal edges of a polygon being filled. Adding the edge from s
// to e on row y, going right, extends a stored edge of that row whose right
// end is s.x (the newest of them) to end at e.x; otherwise a new edge from
// min x to max x goes before the row's older edges. (An edge going back
// left is never folded into the one it returns along: a sliver traced out
// and back along one row keeps both its edges, and so its row.) Drawing follows the list, rows
// from the highest: the edges of a row holding two or more are drawn, and
// a single edge on the polygon's lowest scanned row `lowestRow` only when
// an edge of a higher row comes before it. So a lone horizontal edge is
// never drawn, and the top edge of a shape is left to the scan.
// Only the edges on the band's rows are kept (an edge joins only edges of
// its own row), with the highest row of any edge; they live in the
// context's scratch arrays, found by row and right end through a hash
// table of their own.
#include <cstdint>

#include "render/context/rend_struct.h"

class ScanHorizontals {
 public:
  // Room for `count` edges on the band's rows. Check ready().
  ScanHorizontals(RendStruct* context, int count);

  // False with error 4 "horize edge table" when the room could not be had.
  bool ready() const { return edges_ && slots_; }

  // Adds the edge from (sx, y) to (ex, y); at most the count given are on
  // the band's rows.
  void add(int sx, int ex, int y);

  // Draws the edges as spans from their left end, (right - left) pixels
  // long; the edges are then out of their list order: draw once.
  void draw(int lowestRow, const FPColour* colour);

  bool empty() const { return count_ == 0; }

 private:
  struct Edge {
    int left;
    int right;
    int y;
    int older;  // the next older edge of the same row and right end, -1 for none
  };
  // A row and right end, with the newest edge there (-1 for none).
  struct Slot {
    uint64_t key;
    int newest;
  };
  static constexpr int kFree = -2;  // `newest` of a slot no key took

  static uint64_t key(int y, int right) { return uint64_t{uint32_t(y)} << 32 | uint32_t(right); }
  Slot* slot(uint64_t key);
  // Puts edge `index` into the list of its row and right end, which runs
  // from the newest edge to the oldest.
  void file(int index);

  RendStruct* context_;
  int low_, high_;  // the band's rows
  Edge* edges_;
  int count_ = 0;
  Slot* slots_;
  uint64_t mask_;  // slots - 1, a power of two less one
  int highest_;    // the highest row of any edge, on the band or not
};
