/*
 * Installs the page arrays that an edit has built and holds the checks edits make first. An edit
 * calls fpDocStartPageEdit, fills a PageArrays in the new order and calls install, which does all
 * its allocation before it touches the document.
 */
#include "doc/arrange/page_arrays_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/copy/page_permissions.h"
#include "doc/model/change_state.h"
#include "doc/model/document_access.h"
#include "doc/model/select_hooks.h"

int PageArrays::install() {
  const std::size_t count = refs_.size();
  // One slot more, so that a document without pages still has its arrays.
  refs_.push_back(0);
  // The references live in the document's main chain, while the record array is a separate heap
  // block.
  auto* refs =
      static_cast<FPObjKey*>(trvChainAllocCopy(doc_->mainChain, refs_.data(), refs_.size() * sizeof(FPObjKey)));
  refs_.pop_back();
  auto* pages = refs ? static_cast<FPPage**>(trvMalloc((count + 1) * sizeof(FPPage*), "FPDoc pages")) : nullptr;
  if (!pages) return trvGetError();
  std::memset(pages, 0, (count + 1) * sizeof(FPPage*));
  for (std::size_t i = 0; i < count; ++i) {
    pages[i] = pages_[i];
    if (pages[i]) pages[i]->index = static_cast<int32_t>(i);
  }
  // Frees only the old pointer array. The records are shared with the new one, and those left out
  // of it remain for the edit to release.
  std::free(doc_->pages);
  doc_->pages = pages;
  doc_->pageRefs = refs;
  doc_->pageCount = static_cast<int32_t>(count);
  doc_->pageRefCapacity = static_cast<int32_t>(count + 1);
  fpDocSetPageCount(doc_, doc_->pageCount);
  doc_->pageTreeChanged = 1;
  fpDocSetModified(doc_);
  return 0;
}

int fpDocCheckPageIndex(FPDoc* doc, int32_t index) {
  if (doc && index >= 0 && index < doc->pageCount) return 0;
  return trvSetError(kErrOutOfRange, "Bad pagenumber");
}

int fpDocStartPageEdit(FPDoc* doc) {
  if (!doc || !doc->pageRefs) return trvSetError(kErrInvalidArgument, "No document to edit");
  // Checked before the selection is cleared, so a refused edit leaves selection and undo as they
  // were.
  if (int rc = fpDocCheckAssemblePermission(doc)) return rc;
  // Page records may go and page numbers change: nothing of the selection
  // or its undo records may keep one.
  docSelectForgetItems(doc->select);
  docSelectClearUndo(doc->select);
  return 0;
}
