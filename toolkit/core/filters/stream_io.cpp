// Reading a stream through its feed chain.
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream.h"

int fpStreamReset(FPStream* stream) {
  if (!stream || !stream->topFeed) return trvSetError(kErrReadFailed, "Stream has no data");
  // Only the top feed is addressed; the rewind of those below it is left to fpFeedReset.
  return fpFeedReset(stream->topFeed);
}

long fpStreamRead(FPStream* stream, void* buffer, long count) {
  // A missing chain gives the same -1 as the end of data, and sets no error here.
  return stream && stream->topFeed ? fpFeedRead(stream->topFeed, buffer, count) : -1;
}

long fpStreamReadBytes(FPStream* stream, void* buffer, long count) { return fpStreamRead(stream, buffer, count); }

void fpStreamClose(FPStream* stream) {
  // Closing leaves the feeds linked, which the step to `upstream` relies on.
  for (FPFeed* feed = stream ? stream->topFeed : nullptr; feed; feed = feed->upstream) fpFeedClose(feed);
}
