// The interpreter over arbitrary text, as the document's own file and as a
// page's content, on a fresh document each time.
#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

int runText(const uint8_t* data, size_t size, FPReadMode mode) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  FPFeed* feed = folvo::fuzz::memFeedOver(data, size);
  if (!feed) return 0;
  FPStream content = {};
  FPStream* file = &content;
  if (mode == kReadDocumentFile) {
    fpDocSetFileFeed(doc.get(), feed);  // the document owns it now
    file = &doc->head;
  } else {
    content.owner = doc.get();
    content.topFeed = feed;
  }
  doc->readMode = mode;
  // A failed run leaves the stacks as they were and the file where it
  // stopped; the next run carries on from there, as a reader does after a
  // damaged object.
  for (size_t round = 0; round <= size && !fpFeedEof(feed); ++round) {
    trvClearError();
    fpInterpRunFile(doc.get(), file);
  }
  if (file == &content) fpFeedFree(feed);
  return 0;
}

}  // namespace

int fuzzInterpDocument(const uint8_t* data, size_t size) { return runText(data, size, kReadDocumentFile); }

int fuzzInterpContent(const uint8_t* data, size_t size) { return runText(data, size, kReadPageContent); }
