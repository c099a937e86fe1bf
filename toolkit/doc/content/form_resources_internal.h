#pragma once
// Internal to the document library: a dictionary pushed on a page's
// form-resources stack, so that resource lookups and the content writer
// search it first, for as long as the holder lives.
#include "core/base/error_status.h"
#include "doc/page/page_record.h"

// push gives 0, or error 20 "Too many nested forms" when the stack is full.
class StackedResources {
 public:
  StackedResources() = default;
  StackedResources(const StackedResources&) = delete;
  StackedResources& operator=(const StackedResources&) = delete;
  ~StackedResources() { pop(); }

  int push(FPPage* page, FPDict* dict) {
    if (!dict) return 0;
    if (page->formResourcesTop + 1 >= kFormResourcesDepth) return trvSetError(kErrStackOverflow, "Too many nested forms");
    page->formResources[++page->formResourcesTop] = dict;
    page_ = page;
    return 0;
  }

  void pop() {
    if (page_) page_->formResourcesTop--;
    page_ = nullptr;
  }

 private:
  FPPage* page_ = nullptr;
};
