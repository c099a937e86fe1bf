// The token scanner alone over arbitrary text; the first byte picks the read
// mode (font programs skip segment headers).
#include "core/objects/document_raii.h"
#include "core/filters/feed.h"
#include "core/filters/feed_raii.h"
#include "core/parser/scanner.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

int fuzzScanner(const uint8_t* data, size_t size) {
  folvo::fuzz::InputBytes in(data, size);
  auto mode = static_cast<FPReadMode>(in.byte() % kReadModeCount);
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  folvo::FeedPtr feed(folvo::fuzz::memFeedOver(in.rest(), in.restSize()));
  if (!doc || !feed) return 0;
  doc->readMode = mode;
  // Every token takes at least one byte, and each is terminated in the buffer.
  size_t tokens = 0;
  while (fpScanToken(doc.get(), feed.get()) == 1) {
    if (++tokens > in.restSize()) folvo::fuzz::checkFailed("more tokens than bytes");
    if (doc->token[doc->tokenLength] != '\0') folvo::fuzz::checkFailed("token not terminated");
  }
  return 0;
}
