#pragma once
// Pieces shared by the filter feeds: the common head that every filter
// constructor fills, and reading a whole upstream into memory for decoders
// that need the complete encoded data at once.
#include <cstddef>
#include <cstdint>

#include "core/feed.h"

// The next value of the process-wide 8-bit counter of created feeds (wraps).
uint8_t fpFeedNextSequence();

// A zero-filled record of `size` bytes (a kind's record, which begins with
// FPFeed) with the common head set: kind, sequence, procs, limit, upstream and
// start (the upstream's tell now). The caller owns it until it is part of a
// chain. Null with error 4 and `tag` as the message when memory runs out.
FPFeed* fpFilterFeedNew(std::size_t size, const char* tag, FPFeedKind kind, const FPFeedProcs* procs,
                        FPFeed* upstream, long limit);

// Reads everything `feed` yields into a new heap block (the caller frees it
// with free) and its length into `*length`; an empty feed gives a block of
// length 0. More than `cap` bytes: error 28 "%s data over %ld bytes" (`tag`,
// `cap`). Allocation failure: error 4 with `tag`. Null on failure.
uint8_t* fpFeedReadAll(FPFeed* feed, long cap, const char* tag, std::size_t* length);

// Kinds that decode into a buffer of their own deliver it through the feed's
// window (next, end). `refill` points the window at the next decoded piece (at
// least one byte) and returns 1, or returns 0 when the data has ended.
typedef int (*FPFeedRefill)(FPFeed* feed);

// The next byte of the window, refilling it as needed; -1 (and the feed's end
// flag set) when the data has ended.
int fpWindowGetc(FPFeed* feed, FPFeedRefill refill);

// Up to `count` bytes from the window, refilling it as needed; fewer only when
// the data has ended, which also sets the feed's end flag. Returns the count.
long fpWindowRead(FPFeed* feed, void* buffer, long count, FPFeedRefill refill);

// A decoder failure kept by a feed, so that reaching the end of its (blank)
// data reports the failure again instead of passing for a complete image.
struct FPFeedFailure {
  int code;        // 0: none
  char text[160];
};

// Keeps `code` with the current error message.
void fpFailureKeep(FPFeedFailure* failure, int code);

// Sets the error status to the kept failure again; returns its code (0 for none).
int fpFailureRaise(const FPFeedFailure* failure);
