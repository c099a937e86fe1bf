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
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/context/rend_struct.h"

class ScanHorizontals {
 public:
  // Adds the edge from (sx, y) to (ex, y). False with error 4 "horiz Edge1"
  // when memory runs out.
  bool add(int sx, int ex, int y);

  // Draws the edges as spans from their left end, (right - left) pixels
  // long; the edges are then out of their list order: draw once.
  void draw(RendStruct* context, int lowestRow, const FPColour* colour);

  bool empty() const { return edges_.empty(); }

 private:
  struct Edge {
    int left;
    int right;
    int y;
  };
  static uint64_t key(int y, int right) { return uint64_t{uint32_t(y)} << 32 | uint32_t(right); }

  std::vector<Edge> edges_;  // in the order added; a newer edge of a row comes first in the list
  // For each row and right end, the edges there, oldest first.
  std::unordered_map<uint64_t, std::vector<int>> byEnd_;
};
