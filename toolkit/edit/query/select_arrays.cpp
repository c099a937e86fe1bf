// The display nodes behind the selected items.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/vis_list.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

// A clipping path with the GSave before it and the GRestore closing it;
// false when its group never closes.
bool addClipRun(std::vector<VisObj*>* nodes, VisObj* clip) {
  VisObj* restore = fpVisClipGroupEnd(clip);
  if (!restore) return false;
  if (VisObj* save = selectClipSave(clip)) nodes->push_back(save);
  nodes->push_back(clip);
  nodes->push_back(restore);
  return true;
}

template <typename T>
T* heapCopy(const std::vector<T>& values, const char* tag) {
  auto* copy = static_cast<T*>(trvMalloc(values.size() * sizeof(T), tag));
  if (copy) std::memcpy(copy, values.data(), values.size() * sizeof(T));
  return copy;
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
    fpPageRenumberVis(page);
    std::stable_sort(nodes.begin(), nodes.end(), bySequence);
  }
  VisObj** array = heapCopy(nodes, "fpSelectGetVisArray");
  if (array) *count = static_cast<int32_t>(nodes.size());
  return array;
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
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const VisNodePair& a, const VisNodePair& b) { return a.node->seqNo < b.node->seqNo; });
  VisNodePair* array = heapCopy(pairs, "fpSelectGetDeleteDataArray");
  if (array) *count = static_cast<int32_t>(pairs.size());
  return array;
}

int fpSelectVisitNodes(FPSelect* select, int (*visit)(VisObj* node, void* user), void* user) {
  int answer = 0;
  selectForEachSelected(select, nullptr, [&](SelectItem* item) {
    selectForEachLeaf(item, [&](SelectItem* leaf) {
      if (!answer && leaf->node) answer = visit(leaf->node, user);
    });
  });
  return answer;
}
