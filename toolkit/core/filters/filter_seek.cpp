/*
 * Turns a seek request into a clamped position, then reaches it by decoding again from the start.
 */
#include "core/filters/filter_seek_internal.h"

#include <algorithm>
#include <climits>
#include <cstdio>

// With limit 100 and current 40, SEEK_CUR with 80 gives 100 and SEEK_END with -30 gives 70.
long fpFilterSeekTarget(const FPFeed* feed, long current, long offset, int origin) {
  long base = origin == SEEK_CUR ? current : origin == SEEK_END ? feed->limit : 0;
  if (origin == SEEK_END && feed->limit < 0) return -1;
  long target;
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : LONG_MAX;
  target = std::max(target, 0L);
  return feed->limit >= 0 ? std::min(target, feed->limit) : target;
}

int fpFilterSeekByDecoding(FPFeed* feed, long target, void (*restart)(FPFeed*)) {
  // Seeking the upstream first leaves this feed's own state untouched if the upstream refuses.
  if (fpFeedSeek(feed->upstream, feed->start, SEEK_SET) < 0) return -1;
  feed->atEnd = 0;
  feed->position = 0;
  feed->next = feed->end = nullptr;
  restart(feed);
  for (long k = 0; k < target && fpFeedGetc(feed) >= 0; ++k) {
  }
  return 0;
}
