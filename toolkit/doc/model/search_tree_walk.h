#pragma once
// Internal to the tree searches: the nodes on the path from the root to the
// node being searched, so that a node met again among its own descendants,
// or a path longer than kSearchTreeMaxDepth, ends the search.
#include <algorithm>
#include <vector>

#include "doc/model/search_tree.h"

struct TreeWalk {
  std::vector<const FPDict*> path;
};

// Enters `node` for the lifetime of the step; ok() is false when the node
// is already on the path or the path is full.
class TreeStep {
 public:
  TreeStep(TreeWalk& walk, const FPDict* node) : walk_(walk) {
    const auto& path = walk.path;
    ok_ = path.size() < kSearchTreeMaxDepth && std::find(path.begin(), path.end(), node) == path.end();
    if (ok_) walk_.path.push_back(node);
  }
  ~TreeStep() {
    if (ok_) walk_.path.pop_back();
  }
  TreeStep(const TreeStep&) = delete;
  TreeStep& operator=(const TreeStep&) = delete;
  bool ok() const { return ok_; }

 private:
  TreeWalk& walk_;
  bool ok_;
};
