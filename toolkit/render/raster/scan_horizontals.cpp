#include "render/raster/scan_horizontals.h"

#include <algorithm>
#include <climits>

#include "core/base/error_status.h"
#include "render/device/render_entries.h"
#include "render/raster/raster_range.h"
#include "render/raster/raster_scratch.h"

namespace {

// Slots for `count` keys, at most half of them taken: a power of two.
std::size_t slotsFor(int count) {
  std::size_t slots = 16;
  while (slots < 2 * static_cast<std::size_t>(count)) slots *= 2;
  return slots;
}

}  // namespace

ScanHorizontals::ScanHorizontals(RendStruct* context, int count) : context_(context), highest_(INT_MIN) {
  renderBandRows(context, &low_, &high_);
  const std::size_t slots = slotsFor(count);
  edges_ = static_cast<Edge*>(
      renderScratch(context, kScratchHorizontals, static_cast<std::size_t>(count), sizeof(Edge), "horize edge table"));
  slots_ = static_cast<Slot*>(renderScratch(context, kScratchHorizontalIndex, slots, sizeof(Slot), "horize edge table"));
  mask_ = slots - 1;
  if (slots_) std::fill(slots_, slots_ + slots, Slot{0, kFree});
}

ScanHorizontals::Slot* ScanHorizontals::slot(uint64_t key) {
  // Fibonacci hashing, then the next slot until the key or a free one.
  for (uint64_t at = (key * 0x9E3779B97F4A7C15ull) >> 32;; ++at) {
    Slot* s = &slots_[at & mask_];
    if (s->newest == kFree || s->key == key) return s;
  }
}

void ScanHorizontals::file(int index) {
  Slot* s = slot(key(edges_[index].y, edges_[index].right));
  if (s->newest == kFree) *s = {key(edges_[index].y, edges_[index].right), -1};
  if (s->newest < index) {
    edges_[index].older = s->newest;
    s->newest = index;
    return;
  }
  int after = s->newest;
  while (edges_[after].older > index) after = edges_[after].older;
  edges_[index].older = edges_[after].older;
  edges_[after].older = index;
}

void ScanHorizontals::add(int sx, int ex, int y) {
  highest_ = std::max(highest_, y);
  if (y < low_ || y > high_) return;
  Slot* found = ex > sx ? slot(key(y, sx)) : nullptr;
  if (found && found->newest >= 0) {
    // The newest edge of the row ending at s.x takes the new end.
    const int index = found->newest;
    found->newest = edges_[index].older;
    edges_[index].right = ex;
    file(index);
    return;
  }
  edges_[count_] = {std::min(sx, ex), std::max(sx, ex), y, -1};
  file(count_++);
}

void ScanHorizontals::draw(int lowestRow, const FPColour* colour) {
  // Rows from the highest; within a row the order does not change what is drawn.
  std::stable_sort(edges_, edges_ + count_, [](const Edge& a, const Edge& b) { return a.y > b.y; });
  for (int i = 0; i < count_;) {
    int end = i + 1;
    while (end < count_ && edges_[end].y == edges_[i].y) ++end;
    const int y = edges_[i].y;
    if (end - i >= 2 || (y == lowestRow && highest_ > y)) {
      for (int k = i; k < end; ++k) {
        int left = renderSpanColumn(context_, edges_[k].left), right = renderSpanColumn(context_, edges_[k].right);
        renderPutSpan(context_, left, y, right - left, colour);
      }
    }
    i = end;
  }
}
