/*
 * Builds the order in two passes over the same leading entries: the first groups the indexes of
 * compressed entries by object stream, the second emits other entries in place and a whole group
 * where its first member stands.
 */
#include "core/parser/xref_walk_order.h"

#include <algorithm>
#include <unordered_map>

#include "core/objects/document_record.h"
#include "core/parser/xref.h"

std::vector<int32_t> fpXrefWalkOrder(FPDoc* doc, int32_t count) {
  const int32_t entries = fpXrefGetCount(doc);
  count = count < 0 ? entries : std::min(count, entries);
  std::vector<int32_t> order;
  order.reserve(static_cast<std::size_t>(count));
  std::unordered_map<int32_t, std::vector<int32_t>> byStream;
  const auto streamOf = [doc](int32_t index) {
    const FPXrefEntry& entry = doc->xref->entries[index];
    // A free entry counts as standing alone, whatever its stream field holds.
    return entry.inUse ? entry.stream : 0;
  };
  for (int32_t i = 0; i < count; ++i)
    if (const int32_t stream = streamOf(i)) byStream[stream].push_back(i);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t stream = streamOf(i);
    if (!stream) {
      order.push_back(i);
      continue;
    }
    auto group = byStream.find(stream);
    if (group == byStream.end()) continue;  // placed with the first of its stream
    order.insert(order.end(), group->second.begin(), group->second.end());
    // With entries 1 and 3 in one stream, 0 to 3 come out as 0, 1, 3, 2; without the erase both
    // would be placed again at 3.
    byStream.erase(group);
  }
  return order;
}
