// The stand-in for a decoder that is missing or has failed: white of the
// expected size, then the end with the error, never endless data.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"

namespace {

struct BlankFeed {
  FPFeed head;
  long size;
  int errorCode;
};

constexpr long kWhiteBlock = 4096;
// One shared, read-only block serves as the window of each blank feed, so the record needs no
// buffer of its own, however large the size.
const std::array<uint8_t, kWhiteBlock> kWhite = [] {
  std::array<uint8_t, kWhiteBlock> block;
  block.fill(0xFF);
  return block;
}();

BlankFeed* blankOf(FPFeed* feed) { return fpFeedRecord<BlankFeed>(feed); }

// Position counts the bytes put in the window, not those read from it. With size 10000 the fills
// give 4096, 4096 and 1808 bytes; the next one finds n = 0, sets the error and reports the end.
// The error thus comes only after the white has been served.
int blankFill(FPFeed* feed) {
  BlankFeed* b = blankOf(feed);
  long n = std::min(kWhiteBlock, b->size - feed->position);
  if (n <= 0) {
    trvSetError(b->errorCode, "Decoder gave no data; %ld bytes of white", b->size);
    return 0;
  }
  fpFeedWindowSet(feed, kWhite.data(), n);
  feed->position += n;
  return 1;
}

int blankGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, blankFill); }

long blankRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, blankFill, -1); }

int blankAtEnd(FPFeed* feed) { return feed->position >= blankOf(feed)->size; }

// Takes off what is still unread in the window: after one full fill and 100 bytes read, 4096 -
// 3996 = 100.
long blankTell(FPFeed* feed) { return feed->position - fpFeedWindowLeft(feed); }

const FPFeedProcs kBlankProcs = {.free = nullptr,
                                 .atEnd = blankAtEnd,
                                 .getc = blankGetc,
                                 .read = blankRead,
                                 .seek = nullptr,
                                 .tell = blankTell,
                                 .reset = nullptr,
                                 .close = nullptr};

}  // namespace

FPFeed* fpBlankFeedCreate(uint8_t kind, FPFeed* upstream, long size, int errorCode) {
  FPFeed* feed = fpFeedAlloc(sizeof(BlankFeed), "Blank feed", kind, &kBlankProcs, upstream, -1);
  if (!feed) return nullptr;
  // A negative size becomes 0, so the first fill already ends with the error.
  blankOf(feed)->size = std::max(size, 0L);
  blankOf(feed)->errorCode = errorCode;
  return feed;
}
