// Written content read again: it must draw what the list it was written
// from draws, and keep its save levels in balance.
#include "doc/write/content_check.h"
#include "doc/write/decoration_hooks.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/content/content_run.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/parse_state_internal.h"
#include "doc/page/page_tidy.h"

namespace {

struct ChainFree {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};

// The save levels of a list read from content: the lowest the running count
// of GSave and GRestore nodes goes, and where it ends.
struct Balance {
  int lowest = 0;
  int end = 0;
};

Balance balanceOf(const VisObj* first) {
  Balance balance;
  for (const VisObj* n = first; n; n = n->next) {
    if (n->kind == kVisGSave) ++balance.end;
    if (n->kind == kVisGRestore) balance.lowest = std::min(balance.lowest, --balance.end);
  }
  return balance;
}

int levelsOutOfBalance(const Balance& balance) {
  if (balance.lowest < 0) return trvSetError(kErrMismatch, "Written content differs: a Q restores no state it saved");
  if (balance.end > 0)
    return trvSetError(kErrMismatch, "Written content differs: it ends with %d states saved", balance.end);
  return 0;
}

// Reads the written content into a list of its own from `chain`, as a parse
// reads a page, from a fresh state saved once more before it runs: a Q the
// content has no q for restores that state and leaves a GRestore node that
// shows it (further ones find nothing to restore). The levels are weighed,
// then the list is tidied as a parse tidies it; the page's own list and
// reading state are put back.
int readBack(FPPage* page, FPStream* stream, TRVChain* chain, VisObj** first) {
  FPDoc* doc = page->doc;
  ParseState outer;
  fpParseStateEnter(page, &outer);
  fpParseStateStartList(page, chain);
  doc->currentPage = page;
  trvClearError();
  int rc = fpvGStatePush(doc);
  if (rc == 0) {
    rc = fpRunWithBudget(doc, kPageRunLimits, chain, [&] { return fpInterpRunStream(page, stream); });
    if (rc != 0) {
      const std::string reason = trvGetErrorMsg();  // the message buffer is formatted anew
      rc = trvSetError(kErrMismatch, "Written content differs: it does not read back (%s)", reason.c_str());
    }
  }
  if (rc == 0) rc = levelsOutOfBalance(balanceOf(page->listHead.next));
  if (rc == 0) fpPageTidy(page);
  *first = page->listHead.next;
  fpParseStateLeave(page, &outer, kRestoreAll);
  return rc;
}

}  // namespace

int fpPageCheckWrittenContent(FPPage* page, FPStream* stream) {
  std::unique_ptr<TRVChain, ChainFree> chain(trvChainCreate(kPageChainBlockSize));
  if (!chain) return trvGetError();
  VisObj* first = nullptr;
  if (int rc = readBack(page, stream, chain.get(), &first)) return rc;
  // The content holds the lines of the page's decorations: the list is
  // compared as it was written, with them.
  VisObj* written = page->listHead.next;
  VisObj* end = nullptr;
  int rc = fpDocInstallDecorations(page, &written, &end);
  if (rc == 0) rc = fpVisListCompareWritten(page->listHead.next, first);
  fpDocFreeDecorations(page);
  return rc;
}
