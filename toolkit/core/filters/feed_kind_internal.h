#pragma once
// What the implementations of feed kinds share: setting up the record, and
// delivering through the window of FPFeed for kinds that decode into a buffer.
// Not for callers of feeds.
#include <cstddef>
#include <cstdint>

#include "core/filters/feed.h"

// A zero-filled record of `size` bytes (a kind's record, beginning with
// FPFeed) with kind, the next sequence number, callbacks, upstream and limit
// set, and start = the upstream's tell (0 for a source feed). Freed with the
// standard library's free. Null with error 4 and `tag` as the message.
FPFeed* fpFeedAlloc(std::size_t size, const char* tag, uint8_t kind, const FPFeedProcs* procs,
                    FPFeed* upstream, long limit);

// A kind's record from its head: the record begins with FPFeed.
template <class Record>
Record* fpFeedRecord(FPFeed* feed) {
  return reinterpret_cast<Record*>(feed);
}

// Makes the window non-empty and returns 1, or returns 0 when no more data
// will come.
typedef int (*FPFeedFill)(FPFeed* feed);

inline long fpFeedWindowLeft(const FPFeed* feed) { return feed->end - feed->next; }

inline void fpFeedWindowSet(FPFeed* feed, const uint8_t* begin, long count) {
  feed->next = begin;
  feed->end = begin + count;
}

inline void fpFeedWindowClear(FPFeed* feed) { feed->next = feed->end = nullptr; }

// A get-character callback over `fill`: the next window byte, or -1 at the end.
int fpFeedWindowGetc(FPFeed* feed, FPFeedFill fill);

// A read callback over `fill`: what is left in the window, then more fills,
// up to `count` bytes; `endResult` when the data had ended before the call.
long fpFeedWindowRead(FPFeed* feed, void* buffer, long count, FPFeedFill fill, long endResult);

// A read callback over the generic get-character, for kinds that decode byte
// by byte: up to `count` bytes, fewer once the kind sets the end flag,
// `endResult` when none came.
long fpFeedReadByBytes(FPFeed* feed, void* buffer, long count, long endResult);
