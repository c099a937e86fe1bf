#include "doc/content/content_run.h"

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/filters/stream.h"
#include "core/base/trace.h"

namespace {

// The run goes on after the stream is rewound, in content mode; `body`
// does the running.
template <typename Body>
int runInContentMode(FPPage* page, FPStream* stream, Body body) {
  FPDoc* doc = page->doc;
  doc->currentPage = page;
  if (int rc = fpStreamReset(stream)) return rc;
  FPReadScope scope;
  int rc = fpInterpEnterScope(doc, &scope, kReadPageContent);
  if (rc == 0) rc = body(doc);
  fpInterpLeaveScope(doc, &scope);
  fpStreamClose(stream);
  return rc;
}

int runRecovering(FPPage* page, FPStream* stream) {
  FPDoc* doc = page->doc;
  for (;;) {
    trvClearError();
    int rc = fpInterpRunFile(doc, stream);
    if (rc == 0 && fpFeedEof(stream->topFeed)) return 0;
    if (rc != 0 && fpContentReadingEnded(doc, rc)) return rc;
    // A run that ends with 0 before the end of the data stopped at a token
    // that could not be read; the scanner has moved past it.
    trvTrace("Content of page %d: passed over: %s\n", page->index + 1, trvGetErrorMsg());
    page->incomplete = 1;
    // Its operands, and an array or dictionary it was inside, belong to no
    // operator that follows.
    fpContentDropLeftovers(doc);
    if (fpRunBudgetSpent(doc)) return fpRunStep(doc);
  }
}

}  // namespace

int fpInterpRunStream(FPPage* page, FPStream* stream) {
  return runInContentMode(page, stream, [stream](FPDoc* doc) { return fpInterpRunFile(doc, stream); });
}

int fpInterpRunStreamRecovering(FPPage* page, FPStream* stream) {
  return fpRunWithBudget(page->doc, kPageRunLimits, page->chain, [page, stream] {
    return runInContentMode(page, stream, [page, stream](FPDoc*) { return runRecovering(page, stream); });
  });
}

void fpContentDropLeftovers(FPDoc* doc) {
  fpOpStackClear(doc);
  doc->procDepth = 0;
  doc->arrayLevel = 0;
  doc->dictLevel = 0;
}

int fpContentReadingEnded(FPDoc* doc, int rc) {
  if (rc == 0) return 0;
  const FPPage* page = doc->currentPage;
  bool formsSpent = page && page->formsRun > kPageFormLimit;
  return rc == kErrOutOfMemory || fpRunBudgetSpent(doc) || formsSpent ? 1 : 0;
}

int fpContentCountForm(FPPage* page) {
  if (++page->formsRun > kPageFormLimit) return trvSetError(kErrLimitCheck, "Too many forms drawn on one page");
  return 0;
}
