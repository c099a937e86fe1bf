// ASCIIHexDecode. The kind has no state of its own: the end marker sets the
// feed's end flag and one character of look-ahead goes back to the upstream.
#include <cstdlib>

#include "core/filters/feed_kind_internal.h"
#include "core/filters/filter_seek_internal.h"
#include "core/filters/filters.h"

namespace {

int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next character of the upstream after white space (every byte up to 32).
int nextNonBlank(FPFeed* upstream) {
  int c;
  do {
    c = fpFeedGetc(upstream);
  } while (c >= 0 && c <= ' ');
  return c;
}

bool endsData(int c) { return c < 0 || c == '>'; }

bool pastLimit(const FPFeed* feed) { return feed->limit >= 0 && feed->position >= feed->limit; }

int ahxAtEnd(FPFeed* feed) { return pastLimit(feed); }

int ahxGetc(FPFeed* feed) {
  if (pastLimit(feed)) return -1;
  int first = nextNonBlank(feed->upstream);
  if (endsData(first)) {
    feed->atEnd = 1;
    return -1;
  }
  int second = nextNonBlank(feed->upstream);
  if (endsData(second)) {
    // A lone last digit stands for digit followed by 0.
    feed->atEnd = 1;
    second = '0';
  } else {
    int after = nextNonBlank(feed->upstream);
    if (endsData(after))
      feed->atEnd = 1;
    else
      fpFeedUngetc(feed->upstream, after);
  }
  ++feed->position;
  // Characters outside the alphabet count as -1, as the digit rule gives;
  // the byte is kept within 0..255 so that it never reads as the end.
  return (hexValue(first) * 16 + hexValue(second)) & 0xFF;
}

long ahxRead(FPFeed* feed, void* buffer, long count) { return fpFeedReadByBytes(feed, buffer, count, 0); }

long ahxTell(FPFeed* feed) { return feed->position; }

void ahxRestart(FPFeed*) {}

int ahxSeek(FPFeed* feed, long offset, int origin) {
  long target = fpFilterSeekTarget(feed, feed->position, offset, origin);
  return target < 0 ? -1 : fpFilterSeekByDecoding(feed, target, ahxRestart);
}

const FPFeedProcs kAhxProcs = {.free = nullptr,
                               .atEnd = ahxAtEnd,
                               .getc = ahxGetc,
                               .read = ahxRead,
                               .seek = ahxSeek,
                               .tell = ahxTell,
                               .reset = nullptr,
                               .close = nullptr};

}  // namespace

FPFeed* fpAHxFeedCreate(FPFeed* upstream, long limit) {
  return fpFeedAlloc(sizeof(FPFeed), "ASCIIHex feed", kFeedASCIIHex, &kAhxProcs, upstream, limit);
}
