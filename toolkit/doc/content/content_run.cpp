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
  FPReadMode mode = doc->readMode;
  doc->readMode = kReadPageContent;
  int rc = body(doc);
  doc->readMode = mode;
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
    if (doc->stepLimited && doc->stepsLeft == 0) return trvSetError(kErrLimitCheck, "Program runs too long");
  }
}

}  // namespace

int fpInterpRunStream(FPPage* page, FPStream* stream) {
  return runInContentMode(page, stream, [stream](FPDoc* doc) { return fpInterpRunFile(doc, stream); });
}

int fpInterpRunStreamRecovering(FPPage* page, FPStream* stream) {
  int budget = fpContentBudgetBegin(page->doc);
  int rc = runInContentMode(page, stream, [page, stream](FPDoc*) { return runRecovering(page, stream); });
  fpContentBudgetEnd(page->doc, budget);
  return rc;
}

void fpContentDropLeftovers(FPDoc* doc) {
  fpOpStackClear(doc);
  doc->procDepth = 0;
  doc->arrayLevel = 0;
  doc->dictLevel = 0;
}

int fpContentReadingEnded(FPDoc* doc, int rc) {
  return rc != 0 && (rc == kErrOutOfMemory || (doc->stepLimited && doc->stepsLeft == 0)) ? 1 : 0;
}

int fpContentBudgetBegin(FPDoc* doc) {
  if (doc->stepLimited) return 0;
  doc->stepLimited = 1;
  doc->stepsLeft = kContentStepLimit;
  return 1;
}

void fpContentBudgetEnd(FPDoc* doc, int started) {
  if (!started) return;
  doc->stepLimited = 0;
  doc->stepsLeft = 0;
}
