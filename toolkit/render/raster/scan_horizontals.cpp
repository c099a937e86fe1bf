#include "render/raster/scan_horizontals.h"

#include <algorithm>
#include <new>

#include "core/base/error_status.h"
#include "render/device/render_entries.h"
#include "render/raster/raster_range.h"

bool ScanHorizontals::add(int sx, int ex, int y) {
  try {
    auto found = ex > sx ? byEnd_.find(key(y, sx)) : byEnd_.end();
    if (found != byEnd_.end() && !found->second.empty()) {
      // The newest edge of the row ending at s.x takes the new end.
      int index = found->second.back();
      found->second.pop_back();
      edges_[index].right = ex;
      std::vector<int>& moved = byEnd_[key(y, ex)];
      moved.insert(std::upper_bound(moved.begin(), moved.end(), index), index);
      return true;
    }
    edges_.push_back({std::min(sx, ex), std::max(sx, ex), y});
    byEnd_[key(y, edges_.back().right)].push_back(static_cast<int>(edges_.size() - 1));
    return true;
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "horiz Edge1");
    return false;
  }
}

void ScanHorizontals::draw(RendStruct* context, int lowestRow, const FPColour* colour) {
  int low, high;
  renderBandRows(context, &low, &high);
  // Rows from the highest; within a row the order does not change what is drawn.
  std::stable_sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y > b.y; });
  for (std::size_t i = 0; i < edges_.size();) {
    std::size_t end = i + 1;
    while (end < edges_.size() && edges_[end].y == edges_[i].y) ++end;
    int y = edges_[i].y;
    bool drawn = end - i >= 2 || (i > 0 && y == lowestRow);
    if (drawn && y >= low && y <= high) {
      for (std::size_t k = i; k < end; ++k) {
        int left = renderSpanColumn(context, edges_[k].left), right = renderSpanColumn(context, edges_[k].right);
        renderPutSpan(context, left, y, right - left, colour);
      }
    }
    i = end;
  }
}
