/*
 * Follows a stream's feeds through `upstream`, to find the source at the bottom or to free from
 * the top down to a feed that is kept.
 */
#include "core/filters/feed.h"
#include "core/filters/stream_record.h"

FPFeed* fpStreamSourceFeed(FPStream* stream) {
  FPFeed* feed = stream->topFeed;
  while (feed && feed->upstream) feed = feed->upstream;
  return feed;
}

void fpStreamFreeFeedsUntil(FPStream* stream, FPFeed* stop) {
  FPFeed* feed = stream->topFeed;
  while (feed && feed != stop) {
    FPFeed* upstream = feed->upstream;
    // The link is cut first because a feed owns its upstream: freeing it would otherwise take
    // along the feeds this loop still has to visit or keep.
    feed->upstream = nullptr;
    fpFeedFree(feed);
    feed = upstream;
  }
  stream->topFeed = stop;
}

void fpStreamFreeFeeds(FPStream* stream) { fpStreamFreeFeedsUntil(stream, nullptr); }
