#pragma once
// The page arrays a page-tree edit builds (internal to doc/arrange): filled
// in the new page order, then installed in one step, so that a failing edit
// leaves the document's arrays as they were.
#include <cstdint>
#include <vector>

#include "doc/page/page_record.h"

class PageArrays {
 public:
  explicit PageArrays(FPDoc* doc) : doc_(doc) {}

  // Appends page `index` of the document as it stands, with its record.
  void keep(int32_t index) { add(doc_->pageRefs[index], doc_->pages ? doc_->pages[index] : nullptr); }
  void keepRange(int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) keep(i);
  }
  // Appends a page made for the edit.
  void add(FPObjKey ref, FPPage* page) {
    refs_.push_back(ref);
    pages_.push_back(page);
  }
  int32_t size() const { return static_cast<int32_t>(refs_.size()); }

  // Makes the arrays the document's: every record gets its new index, the
  // root's /Count the new count; the page-tree-changed flag is set and the
  // document marked modified. 0, or 4 (the document's arrays then
  // unchanged).
  int install();

 private:
  FPDoc* doc_;
  std::vector<FPObjKey> refs_;
  std::vector<FPPage*> pages_;
};

// 0 when `index` is a page of `doc`, else error 19 "Bad pagenumber".
int fpDocCheckPageIndex(FPDoc* doc, int32_t index);

// The common first step of every edit: a document, and the permission to
// change its pages; the selection then lets go of every page it holds
// and its undo records go (undo does not reach across page-tree edits).
// 0 or the error.
int fpDocStartPageEdit(FPDoc* doc);
