/*
 * Sets up feed records and supplies the read loops that feed kinds use: two drain the window
 * between next and end and call the kind's fill when it is empty, the third calls the kind's getc
 * byte by byte.
 */
#include "core/filters/feed_kind_internal.h"

#include <algorithm>
#include <cstring>

#include "core/base/alloc.h"

namespace {
uint8_t gFeedSequence = 0;
}

FPFeed* fpFeedAlloc(std::size_t size, const char* tag, uint8_t kind, const FPFeedProcs* procs,
                    FPFeed* upstream, long limit) {
  auto* feed = static_cast<FPFeed*>(trvMalloc(size, tag));
  if (!feed) return nullptr;
  // Zeroing leaves next equal to end, so the window starts empty and the first read goes to fill.
  std::memset(static_cast<void*>(feed), 0, size);
  feed->kind = kind;
  feed->sequence = ++gFeedSequence;
  feed->procs = procs;
  feed->upstream = upstream;
  feed->limit = limit;
  feed->start = upstream ? fpFeedTell(upstream) : 0;
  return feed;
}

int fpFeedWindowGetc(FPFeed* feed, FPFeedFill fill) {
  if (feed->next == feed->end && !fill(feed)) return -1;
  return *feed->next++;
}

long fpFeedWindowRead(FPFeed* feed, void* buffer, long count, FPFeedFill fill, long endResult) {
  auto* out = static_cast<uint8_t*>(buffer);
  long total = 0;
  while (total < count) {
    // The end is reported only when nothing was copied: with 4 bytes left and a fill that then
    // gives 0, a request for 10 returns 4, and the next one returns endResult if fill still gives
    // 0.
    if (feed->next == feed->end && !fill(feed)) return total ? total : endResult;
    long n = std::min(count - total, fpFeedWindowLeft(feed));
    std::memcpy(out + total, feed->next, n);
    feed->next += n;
    total += n;
  }
  return total;
}

long fpFeedReadByBytes(FPFeed* feed, void* buffer, long count, long endResult) {
  auto* out = static_cast<uint8_t*>(buffer);
  long total = 0;
  // A kind may deliver its last byte and mark the end in the same call.
  for (; total < count && !feed->atEnd; ++total) {
    int c = feed->procs->getc(feed);
    if (c < 0) break;
    out[total] = static_cast<uint8_t>(c);
  }
  return total ? total : endResult;
}
