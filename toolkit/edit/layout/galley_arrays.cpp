// A galley's characters handed out as arrays: to select them, and to
// delete its text and put it back in place.
#include <vector>

#include "core/base/heap_array.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/query/select_query.h"

namespace {

std::vector<VisObj*> charsOf(const TextGalley* galley) {
  std::vector<VisObj*> chars;
  for (TLine* line = galley ? galley->firstLine : nullptr; tlInGalley(galley, line); line = line->next)
    chars.insert(chars.end(), line->nodes, line->nodes + line->count);
  return chars;
}

}  // namespace

VisObj** fpTLGalleyGetVisArray(const TextGalley* galley, int32_t* count) {
  return trvHeapArray(charsOf(galley), "fpTLGalleyGetVisArray", count);
}

VisNodePair* fpTLGalleyGetDeleteDataArray(const TextGalley* galley, int32_t* count, VisObj* before) {
  std::vector<VisNodePair> pairs;
  for (VisObj* node : charsOf(galley)) {
    pairs.push_back({node, before});
    before = node;
  }
  return trvHeapArray(pairs, "fpTLGalleyGetDeleteDataArray", count);
}
