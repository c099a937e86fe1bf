// The display nodes behind the selected items.
#include <algorithm>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/heap_array.h"
#include "doc/content/vis_list.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// A clipping path with the GSave before it and the GRestore closing it;
// false when its group never closes.
bool addClipRun(std::vector<VisObj*>* nodes, VisObj* clip) {
  // The closing node is looked up before anything is added, so a failure leaves the list as it
  // was.
  VisObj* restore = fpVisClipGroupEnd(clip);
  if (!restore) return false;
  if (VisObj* save = selectClipSave(clip)) nodes->push_back(save);
  nodes->push_back(clip);
  nodes->push_back(restore);
  return true;
}

bool bySequence(const VisObj* a, const VisObj* b) { return a->seqNo < b->seqNo; }

}  // namespace

std::vector<VisObj*> selectItemOrderNodes(const FPSelect* select, const FPPage* page) {
  std::vector<VisObj*> nodes;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    selectForEachLeaf(item, [&](SelectItem* leaf) {
      if (leaf->node) nodes.push_back(leaf->node);
    });
  });
  return nodes;
}

VisObj* selectClipSave(VisObj* clip) {
  // Counts the groups closed between a GSave and the clip. Walking back over GRestore, GSave,
  // GSave, depth goes to 1, the first GSave takes it back to 0, and the second is the one
  // returned.
  int depth = 0;
  for (VisObj* node = clip->prev; node && node->kind != kVisListHead; node = node->prev) {
    if (node->kind == kVisGRestore) {
      ++depth;
    } else if (node->kind == kVisGSave && depth-- == 0) {
      return node;
    }
  }
  return nullptr;
}

// Null comes back with a count of 0 both for an empty selection and for a clip whose group never
// closes. The error status tells them apart: it is cleared for the first and set for the second.
VisObj** fpSelectGetVisArray(FPSelect* select, FPPage* page, int32_t* count, int sort) {
  *count = 0;
  std::vector<VisObj*> nodes;
  for (VisObj* node : selectItemOrderNodes(select, page)) {
    if (!selectIsClipPath(node)) {
      nodes.push_back(node);
    } else if (!addClipRun(&nodes, node)) {
      trvSetError(kErrOutOfRange, "Too few objects in selection");
      return nullptr;
    }
  }
  if (nodes.empty()) {
    trvClearError();
    return nullptr;
  }
  if (sort) {
    // The sort compares seqNo, so the numbers must match the present list order first. Without
    // `sort` the nodes stay in the order the selection gives them.
    fpPageRenumberVis(page);
    std::stable_sort(nodes.begin(), nodes.end(), bySequence);
  }
  return trvHeapArray(nodes, "fpSelectGetVisArray", count);
}

VisNodePair* fpSelectGetDeleteDataArray(FPSelect* select, FPPage* page, int32_t* count) {
  *count = 0;
  std::vector<VisNodePair> pairs;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    selectForEachLeaf(item, [&](SelectItem* leaf) {
      if (leaf->node) pairs.push_back({leaf->node, leaf->nodeBefore});
    });
  });
  if (pairs.empty()) {
    trvClearError();
    return nullptr;
  }
  // Goes by the numbers the nodes already carry, as the page is not renumbered here. Each pair
  // moves whole, so a node keeps the nodeBefore stored with it.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const VisNodePair& a, const VisNodePair& b) { return a.node->seqNo < b.node->seqNo; });
  return trvHeapArray(pairs, "fpSelectGetDeleteDataArray", count);
}

int fpSelectVisitNodes(FPSelect* select, int (*visit)(VisObj* node, void* user), void* user) {
  int answer = 0;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    selectForEachLeaf(item, [&](SelectItem* leaf) {
      // The walk itself runs on to its end; the first nonzero answer only stops further calls of
      // `visit` and becomes the result.
      if (!answer && leaf->node) answer = visit(leaf->node, user);
    });
  });
  return answer;
}
