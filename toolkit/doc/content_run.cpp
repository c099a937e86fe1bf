/*
 * Runs a content stream through the document's interpreter in page-content mode, putting the
 * previous mode back even when the run fails.
 */
#include "doc/content_run.h"

#include "core/interp.h"
#include "core/stream.h"

int fpInterpRunStream(FPPage* page, FPStream* stream) {
  FPDoc* doc = page->doc;
  doc->currentPage = page;
  if (int rc = fpStreamReset(stream)) return rc;
  FPReadMode mode = doc->readMode;
  doc->readMode = kReadPageContent;
  int rc = fpInterpRunFile(doc, stream);
  doc->readMode = mode;
  fpStreamClose(stream);
  return rc;
}
