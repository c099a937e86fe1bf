// Items that lie between two chained galleys are read between them: the
// chains of a zone are flattened into its display list, each successor
// preceded by the items in the gap above it.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect_overlap.h"
#include "export/emitter/emit_state_internal.h"

namespace {

constexpr float kBetweenShare = 0.75f;

float area(const FPRect& r) { return (r.right - r.left) * (r.top - r.bottom); }

bool isZoneGalley(const DItem* item, int zone) { return item->kind == kItemGalley && item->zone == zone; }

// The successors of each galley of the zone in list order, each item at
// most once over the whole list: a chain that loops or joins an earlier one
// ends there, and an entry already read as a successor is not read again.
struct Chains {
  std::vector<std::vector<DItem*>> successors;
  std::vector<bool> placed;  // read earlier as a successor
};

Chains chainSuccessors(const DisplayEntry* items, int count, int zone) {
  Chains chains{std::vector<std::vector<DItem*>>(static_cast<std::size_t>(count)),
                std::vector<bool>(static_cast<std::size_t>(count))};
  std::unordered_set<const DItem*> seen;
  for (int i = 0; i < count; ++i) {
    DItem* item = items[i].item;
    if (!seen.insert(item).second) {
      chains.placed[i] = true;
      continue;
    }
    if (!isZoneGalley(item, zone)) continue;
    for (DItem* next = item->galley.chainNext; next && seen.insert(next).second; next = next->galley.chainNext)
      chains.successors[i].push_back(next);
  }
  return chains;
}

// Where `item` meets the gap from `upper`'s bottom down to `lower`'s top,
// across both galleys' width, when that covers most of the item.
bool gapShare(const DItem* item, DItem* upper, DItem* lower, FPRect* common) {
  if (item->kind == kItemGalley || !(compareGalleyPositions(upper, lower) & kPositionBelow))
    return false;
  const FPRect gap{.top = upper->rect.bottom,
                   .left = std::min(upper->rect.left, lower->rect.left),
                   .bottom = lower->rect.top,
                   .right = std::max(upper->rect.right, lower->rect.right)};
  if (!fpRectIntersect(common, &item->rect, &gap)) return false;
  const float whole = area(item->rect);
  return whole > 0 && area(*common) > kBetweenShare * whole;
}

// The entry after `from` not yet taken that lies between the two galleys,
// the highest first (then the leftmost); -1 for none.
int nextBetween(const DisplayEntry* items, int count, int from, DItem* upper, DItem* lower) {
  int best = -1;
  FPRect bestPart{};
  for (int j = from + 1; j < count; ++j) {
    FPRect part;
    if (!items[j].item || !gapShare(items[j].item, upper, lower, &part)) continue;
    if (best < 0 || part.top > bestPart.top || (part.top == bestPart.top && part.left < bestPart.left)) {
      best = j;
      bestPart = part;
    }
  }
  return best;
}

}  // namespace

DisplayEntry* sortBetweenGalleys(DisplayEntry* items, int* count, int zone) {
  const Chains chains = chainSuccessors(items, *count, zone);
  std::size_t capacity = static_cast<std::size_t>(*count);
  for (const auto& chain : chains.successors) capacity += chain.size();
  auto* flat = static_cast<DisplayEntry*>(trvMalloc(sizeof(DisplayEntry) * capacity, "Display List"));
  if (!flat) {
    trvSetError(kErrOutOfMemory, "Failed to allocate display list");
    return nullptr;
  }
  int length = 0;
  for (int i = 0; i < *count; ++i) {
    if (!items[i].item || chains.placed[i]) continue;
    flat[length++] = items[i];
    DItem* upper = items[i].item;
    for (DItem* lower : chains.successors[i]) {
      int taken;
      while ((taken = nextBetween(items, *count, i, upper, lower)) >= 0) {
        flat[length++] = items[taken];
        items[taken].item = nullptr;
      }
      flat[length++] = DisplayEntry{lower, 0};
      upper = lower;
    }
  }
  // From here on each galley is written on its own, in list order.
  for (int i = 0; i < length; ++i)
    if (isZoneGalley(flat[i].item, zone)) flat[i].item->galley.chainNext = nullptr;
  std::free(items);
  *count = length;
  return flat;
}
