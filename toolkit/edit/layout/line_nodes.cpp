/*
 * Grows and edits a line's array of nodes; inserting reserves room first, so a failed allocation
 * leaves the line as it was.
 */
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"

int tlLineReserve(TLine* line, int32_t capacity) {
  if (capacity <= line->capacity) return 0;
  // At least doubling keeps repeated inserts cheap: a full array of 8 asked for 9 gets 16.
  const int32_t grown = capacity < 2 * line->capacity ? 2 * line->capacity : capacity;
  TRVChain* chain = fpTLChain(line->page->doc);
  auto* nodes = chain ? static_cast<VisObj**>(trvChainAllocr(chain, sizeof(VisObj*) * static_cast<std::size_t>(grown)))
                      : nullptr;
  if (!nodes) return trvGetError();
  if (line->count > 0) std::memcpy(nodes, line->nodes, sizeof(VisObj*) * static_cast<std::size_t>(line->count));
  // The old array is not freed here; it stays with the chain.
  line->nodes = nodes;
  line->capacity = grown;
  return 0;
}

int tlLineInsertNode(TLine* line, int32_t index, VisObj* node) {
  if (int rc = tlLineReserve(line, line->count + 1)) return rc;
  // The ranges overlap, hence memmove; an index equal to count moves nothing and appends.
  std::memmove(line->nodes + index + 1, line->nodes + index, sizeof(VisObj*) * static_cast<std::size_t>(line->count - index));
  line->nodes[index] = node;
  ++line->count;
  return 0;
}

void tlLineRemoveNode(TLine* line, int32_t index) {
  std::memmove(line->nodes + index, line->nodes + index + 1,
               sizeof(VisObj*) * static_cast<std::size_t>(line->count - index - 1));
  --line->count;
}
