// ASCII85Decode: each group of five characters becomes four bytes, served
// through the window.
#include <cstdlib>

#include "core/filters/feed_kind_internal.h"
#include "core/filters/filter_seek_internal.h"
#include "core/filters/filters.h"

namespace {

struct A85Feed {
  FPFeed head;
  uint8_t group[4];
  uint8_t ended;
};

A85Feed* a85Of(FPFeed* feed) { return fpFeedRecord<A85Feed>(feed); }

// The next character that is not white space (bytes up to 32); -1 for the
// end of the data: "~>" or the end of the upstream. A "~" before anything
// else is an ordinary (out of alphabet) character.
int nextCharacter(FPFeed* upstream) {
  int c;
  do {
    c = fpFeedGetc(upstream);
  } while (c >= 0 && c <= ' ');
  if (c != '~') return c;
  int after = fpFeedGetc(upstream);
  if (after < 0 || after == '>') return -1;
  fpFeedUngetc(upstream, after);
  return c;
}

// Decodes the next group into `value`; returns its byte count (0 at the end).
int decodeGroup(A85Feed* a, uint32_t* value) {
  FPFeed* upstream = a->head.upstream;
  int c = nextCharacter(upstream);
  if (c == 'z') {
    *value = 0;
    return 4;
  }
  int count = 0;
  *value = 0;
  while (c >= 0) {
    // Out-of-alphabet characters enter with the value the digit rule gives.
    *value = *value * 85 + static_cast<uint32_t>(c - '!');
    if (++count == 5) return 4;
    c = nextCharacter(upstream);
  }
  a->ended = 1;
  if (count < 2) return 0;
  // A final partial group is completed with the highest digit.
  for (int k = count; k < 5; ++k) *value = *value * 85 + 84;
  return count - 1;
}

int a85Fill(FPFeed* feed) {
  A85Feed* a = a85Of(feed);
  uint32_t value;
  int bytes = a->ended ? 0 : decodeGroup(a, &value);
  if (bytes == 0) return 0;
  for (int k = 0; k < 4; ++k) a->group[k] = static_cast<uint8_t>(value >> (24 - 8 * k));
  fpFeedWindowSet(feed, a->group, bytes);
  feed->position += bytes;
  return 1;
}

int a85Getc(FPFeed* feed) { return fpFeedWindowGetc(feed, a85Fill); }

long a85Read(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, a85Fill, -1); }

int a85AtEnd(FPFeed* feed) { return a85Of(feed)->ended; }

long a85Tell(FPFeed* feed) { return feed->position - fpFeedWindowLeft(feed); }

void a85Restart(FPFeed* feed) { a85Of(feed)->ended = 0; }

int a85Reset(FPFeed* feed) {
  a85Restart(feed);
  return 0;
}

int a85Seek(FPFeed* feed, long offset, int origin) {
  long target = fpFilterSeekTarget(feed, a85Tell(feed), offset, origin);
  return target < 0 ? -1 : fpFilterSeekByDecoding(feed, target, a85Restart);
}

const FPFeedProcs kA85Procs = {.free = nullptr,
                               .atEnd = a85AtEnd,
                               .getc = a85Getc,
                               .read = a85Read,
                               .seek = a85Seek,
                               .tell = a85Tell,
                               .reset = a85Reset,
                               .close = nullptr};

}  // namespace

FPFeed* fpA85FeedCreate(FPFeed* upstream, long limit) {
  return fpFeedAlloc(sizeof(A85Feed), "ASCI85 feed", kFeedASCII85, &kA85Procs, upstream,
                     limit < 0 ? -1 : limit / 5 * 4);
}
