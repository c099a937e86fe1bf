// Written content read again: it must draw what the list it was written
// from draws, and keep its save levels in balance.
#include "doc/write/content_check.h"

#include <memory>
#include <string>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_tidy.h"

namespace {

struct ChainFree {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};

// The page shows another list, from another chain, while it lives: the
// tidy pass works on the page's own list.
class ShownList {
 public:
  ShownList(FPPage* page, VisObj* first, TRVChain* chain)
      : page_(page), first_(page->listHead.next), tail_(page->tail), chain_(page->chain) {
    page->listHead.next = first;
    page->tail = &page->listHead;
    if (first) first->prev = &page->listHead;
    while (page->tail->next) page->tail = page->tail->next;
    page->chain = chain;
  }
  ~ShownList() {
    page_->listHead.next = first_;
    page_->tail = tail_;
    page_->chain = chain_;
    if (first_) first_->prev = &page_->listHead;
  }
  ShownList(const ShownList&) = delete;
  ShownList& operator=(const ShownList&) = delete;

 private:
  FPPage* page_;
  VisObj* first_;
  VisObj* tail_;
  TRVChain* chain_;
};

// The written content read as a parse reads a page: run, then tidied.
int readBack(FPPage* page, FPStream* stream, TRVChain* chain, VisObj** first) {
  trvClearError();
  *first = fpPageParseStreamToList(page, stream, chain, nullptr, nullptr);
  if (!*first && trvGetError()) {
    const std::string reason = trvGetErrorMsg();  // the message buffer is formatted anew
    return trvSetError(kErrMismatch, "Written content differs: it does not read back (%s)", reason.c_str());
  }
  if (page->restoresWithoutSave > 0)
    return trvSetError(kErrMismatch, "Written content differs: %d Q with no state saved",
                       static_cast<int>(page->restoresWithoutSave));
  if (page->gstateDepth != 0)
    return trvSetError(kErrMismatch, "Written content differs: it ends with %d states saved",
                       static_cast<int>(page->gstateDepth));
  ShownList shown(page, *first, chain);
  fpPageTidy(page);
  *first = page->listHead.next;
  return 0;
}

}  // namespace

int fpPageCheckWrittenContent(FPPage* page, FPStream* stream) {
  std::unique_ptr<TRVChain, ChainFree> chain(trvChainCreate(kPageChainBlockSize));
  if (!chain) return trvGetError();
  FPDoc* doc = page->doc;
  FPDict** list = doc->extGList;
  const int32_t last = doc->extGLast;
  // A page without content has an empty list that was never parsed.
  const uint8_t parsed = page->parsed;
  page->parsed = 1;
  VisObj* first = nullptr;
  int rc = readBack(page, stream, chain.get(), &first);
  page->parsed = parsed;
  if (rc == 0) rc = fpVisListCompareWritten(page->listHead.next, first);
  // The reading's last ExtGState snapshot lives in the chain freed here.
  doc->extGList = list;
  doc->extGLast = last;
  return rc;
}
