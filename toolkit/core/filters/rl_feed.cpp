// RunLengthDecode: each run is expanded into the run buffer and served
// through the window.
#include <cstdlib>
#include <cstring>

#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"

namespace {

// A length byte of 128 ends the data. Smaller values announce a literal run and larger ones a
// repeated byte.
constexpr int kEndOfData = 128;

struct RlFeed {
  FPFeed head;
  uint8_t run[128];
  uint8_t ended;
};

RlFeed* rlOf(FPFeed* feed) { return fpFeedRecord<RlFeed>(feed); }

// The feed's position counts every upstream byte consumed.
int rlFill(FPFeed* feed) {
  RlFeed* r = rlOf(feed);
  int length = r->ended ? -1 : fpFeedGetc(feed->upstream);
  if (length >= 0) ++feed->position;
  // Once `ended` is set, later fills return 0 without reading upstream again, so bytes after the
  // end marker stay unread.
  if (length < 0 || length == kEndOfData) {
    r->ended = 1;
    return 0;
  }
  long count = 0;
  if (length < kEndOfData) {
    // A length byte n is followed by n + 1 literal bytes: 0 gives 1 and 127 gives 128, which
    // exactly fills `run`. A shorter read is served as it came.
    count = fpFeedRead(feed->upstream, r->run, length + 1);
    if (count > 0) feed->position += count;
  } else if (int c = fpFeedGetc(feed->upstream); c >= 0) {
    ++feed->position;
    // The byte is repeated 257 - length times: 129 gives 128 copies, 255 gives 2, so this too fits
    // `run`.
    count = 257 - length;
    std::memset(r->run, c, count);
  }
  if (count <= 0) {
    r->ended = 1;
    return 0;
  }
  fpFeedWindowSet(feed, r->run, count);
  return 1;
}

int rlGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, rlFill); }

long rlRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, rlFill, 0); }

// The flag is set by a fill that finds no more data, so it can still be 0 just after the last byte
// was taken.
int rlAtEnd(FPFeed* feed) { return rlOf(feed)->ended; }

int rlReset(FPFeed* feed) {
  rlOf(feed)->ended = 0;
  return 0;
}

const FPFeedProcs kRlProcs = {.free = nullptr,
                              .atEnd = rlAtEnd,
                              .getc = rlGetc,
                              .read = rlRead,
                              .seek = nullptr,
                              .tell = nullptr,
                              .reset = rlReset,
                              .close = nullptr};

}  // namespace

FPFeed* fpRLFeedCreate(FPFeed* upstream, long limit) {
  return fpFeedAlloc(sizeof(RlFeed), "Rle feed", kFeedRunLength, &kRlProcs, upstream, limit);
}
