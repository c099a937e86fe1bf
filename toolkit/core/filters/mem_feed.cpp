// The memory feed: the whole string is its window, so bytes are served
// without a call until the end.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/filters/feed.h"
#include "core/filters/feed_kind_internal.h"
#include "core/objects/object.h"

namespace {

struct MemFeed {
  FPFeed head;
  // The window points straight into this string's bytes without a copy, so the string must outlive
  // the feed when the feed does not own it.
  FPSTRING* string;
  uint8_t owns;
};

MemFeed* memOf(FPFeed* feed) { return fpFeedRecord<MemFeed>(feed); }

// Only the window is dropped. The string stays, so a reset can serve it again from the start.
void memClose(FPFeed* feed) {
  feed->atEnd = 1;
  fpFeedWindowClear(feed);
}

// After the last byte the feed counts as closed, as if closed by it.
int memGetc(FPFeed* feed) {
  memClose(feed);
  return -1;
}

// Copies what is left, up to `count`. At the end it returns 0, whereas the single-byte read gives
// -1.
long memRead(FPFeed* feed, void* buffer, long count) {
  long n = std::min(count, fpFeedWindowLeft(feed));
  if (n > 0) std::memcpy(buffer, feed->next, n);
  feed->next += n;
  if (fpFeedWindowLeft(feed) == 0) memClose(feed);
  return n;
}

int memAtEnd(FPFeed* feed) { return fpFeedWindowLeft(feed) == 0; }

// The offset comes from the window pointer. After 4 of 10 bytes it is 4, but once the window is
// empty, at the end or after a close, it is 0.
long memTell(FPFeed* feed) { return fpFeedWindowLeft(feed) ? feed->next - memOf(feed)->string->bytes : 0; }

int memSeek(FPFeed*, long, int) { return 0; }

int memReset(FPFeed* feed) {
  FPSTRING* string = memOf(feed)->string;
  fpFeedWindowSet(feed, string->bytes, string->length);
  return 0;
}

void memFree(FPFeed* feed) {
  if (memOf(feed)->owns) std::free(memOf(feed)->string);
  std::free(feed);
}

const FPFeedProcs kMemProcs = {.free = memFree,
                               .atEnd = memAtEnd,
                               .getc = memGetc,
                               .read = memRead,
                               .seek = memSeek,
                               .tell = memTell,
                               .reset = memReset,
                               .close = memClose};

}  // namespace

FPFeed* fpMemFeedCreate(FPSTRING* string, int owns) {
  FPFeed* feed = fpFeedAlloc(sizeof(MemFeed), "File feed", kFeedMemory, &kMemProcs, nullptr, string->length);
  if (!feed) return nullptr;
  memOf(feed)->string = string;
  memOf(feed)->owns = owns ? 1 : 0;
  // The string must be set before this call, which opens the window on it, so the new feed can be
  // read without a separate reset.
  memReset(feed);
  return feed;
}
