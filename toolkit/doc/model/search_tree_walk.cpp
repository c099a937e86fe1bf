/*
 * Descends a search tree from a node to the leaf that could hold the key, leaving all key
 * comparison to the callbacks in TreeKind. treeSearchNode and searchKids call each other, one
 * level per node, and share the path in TreeSearch to stop loops and excessive depth.
 */
#include "doc/model/search_tree_walk_internal.h"

#include <algorithm>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"

namespace {

// Enters `node` for the lifetime of the step; ok() is false when the node
// is already on the path or the path is full.
class TreeStep {
 public:
  TreeStep(std::vector<const FPDict*>& path, const FPDict* node) : path_(path) {
    // Only ancestors count, so a node shared by two branches is accepted, while A, B, A is
    // refused. A 65th node on one path is refused too.
    ok_ = path.size() < kSearchTreeMaxDepth && std::find(path.begin(), path.end(), node) == path.end();
    if (ok_) path_.push_back(node);
  }
  ~TreeStep() {
    if (ok_) path_.pop_back();
  }
  TreeStep(const TreeStep&) = delete;
  TreeStep& operator=(const TreeStep&) = delete;
  bool ok() const { return ok_; }

 private:
  std::vector<const FPDict*>& path_;
  bool ok_;
};

int searchKids(TreeSearch* search, FPArray* kids) {
  int32_t low = 0;
  int32_t high = fpArrayCount(kids) - 1;
  // Kids must be in ascending key order. With 5 kids, kid 2 is tried first; kTreeBelow moves on to
  // kid 0, and kTreeAbove there leads to kid 1. An empty array goes straight to the miss.
  while (low <= high) {
    int32_t mid = low + (high - low) / 2;
    FPObj* kid = fpArrayGetObj(kids, mid);
    if (!kid) return treeSearchFail(search->kind->missingElement);
    if (kid->type != kObjDict) return treeSearchFail(search->kind->badFormat);
    int result = treeSearchNode(search, kid->v.dict);
    if (result == kTreeBelow) {
      high = mid - 1;
    } else if (result == kTreeAbove) {
      low = mid + 1;
    } else {
      if (result != kTreeFound && search->kind->missInKid) search->kind->missInKid(search);
      return result;
    }
  }
  return search->kind->notFound(search);
}

}  // namespace

int treeSearchFail(const char* message) {
  trvSetError(kErrNoSuchObject, "%s", message);
  return kTreeNotFound;
}

int treeSearchNode(TreeSearch* search, FPDict* node) {
  trvWorkAdd(1);
  TreeStep step(search->path, node);
  if (!step.ok()) return treeSearchFail(search->kind->tooDeep);
  // Limits come first, so a kid outside the range costs neither a leaf scan nor a further descent.
  if (int range = search->kind->checkLimits(search, node)) return range;
  if (FPArray* leaf = fpDictFindArray(node, search->kind->leafKey)) return search->kind->searchLeaf(search, leaf);
  FPArray* kids = fpDictFindArray(node, "Kids");
  if (!kids) return treeSearchFail(search->kind->badFormat);
  return searchKids(search, kids);
}
