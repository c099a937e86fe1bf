#pragma once
// A page record with only a display list, for tests of the node operations:
// nodes come from its chain and are appended in the order they are made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/base/chain.h"
#include "doc/page/page_list.h"
#include "doc/page/page_record.h"
#include "doc/content/vis_obj.h"
#include "list_nodes.h"

namespace folvo::test {

class ListPage {
 public:
  ListPage() : page_(std::make_unique<FPPage>()) {
    page_->chain = trvChainCreate(kPageChainBlockSize);
    page_->tail = &page_->listHead;
    page_->formResourcesTop = -1;
  }
  ~ListPage() { trvChainFree(page_->chain); }
  ListPage(const ListPage&) = delete;
  ListPage& operator=(const ListPage&) = delete;

  FPPage* get() { return page_.get(); }
  TRVChain* chain() { return page_->chain; }

  // A new node of `kind`, not linked.
  VisObj* make(int kind) { return fpVisAlloc(page_->chain, kind); }

  // A new node of `kind` appended to the list.
  VisObj* add(int kind) {
    VisObj* node = make(kind);
    fpPageAppendVisObject(page_.get(), node);
    return node;
  }

  // A path node with `code` and the box (left, bottom) - (right, top).
  VisObj* addPath(int code, float left = 0, float bottom = 0, float right = 10, float top = 10) {
    VisObj* node = add(kVisPath);
    fpVisPath(node)->paintCode = static_cast<int16_t>(code);
    node->bbox = FPRect{top, left, bottom, right};
    return node;
  }

  // The nodes from the head on, first to last.
  std::vector<VisObj*> nodes() const { return listNodes(page_.get()); }

  // The same list walked back from the tail, reversed: equal to nodes() when
  // every prev link matches.
  std::vector<VisObj*> nodesBackwards() const {
    std::vector<VisObj*> list;
    for (VisObj* n = page_->tail; n && n != &page_->listHead; n = n->prev) list.insert(list.begin(), n);
    return list;
  }

 private:
  std::unique_ptr<FPPage> page_;
};

}  // namespace folvo::test
