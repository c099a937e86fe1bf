#pragma once
// The C++ layer over the page map: built for a document for a scope.
#include "doc/navigate/page_map.h"

namespace folvo {

// Builds the page map of `doc` for its lifetime; `code` is the build's
// result. The map is freed at the end of the scope in any case.
class PageMapScope {
 public:
  explicit PageMapScope(FPDoc* doc) : code_(fpDocBuildPageMap(doc)) {}
  ~PageMapScope() { fpPageMapFree(); }
  PageMapScope(const PageMapScope&) = delete;
  PageMapScope& operator=(const PageMapScope&) = delete;
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace folvo
