#pragma once
// The display list of a page as vectors, for comparing in tests.
#include <vector>

#include "doc/page/page_record.h"
#include "doc/content/vis_obj.h"

namespace folvo::test {

// The nodes from the head on, first to last.
inline std::vector<VisObj*> listNodes(const FPPage* page) {
  std::vector<VisObj*> list;
  for (VisObj* node = page->listHead.next; node; node = node->next) list.push_back(node);
  return list;
}

// The kinds of those nodes.
inline std::vector<int> listKinds(const FPPage* page) {
  std::vector<int> list;
  for (const VisObj* node : listNodes(page)) list.push_back(node->kind);
  return list;
}

}  // namespace folvo::test
