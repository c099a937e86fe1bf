#pragma once
// What the image filter feeds share beyond feed_kind_internal.h: reading a whole
// upstream into memory for decoders that need all the encoded data at once,
// and keeping a decoder's failure so that the end of the data reports it.
// Not for callers of feeds.
#include <cstddef>
#include <cstdint>

#include "core/filters/feed.h"

// Reads everything `feed` yields into a new heap block (the caller frees it
// with free) and its length into `*length`; an empty feed gives a block of
// length 0. More than `cap` bytes: error 28 "%s data over %ld bytes" (`tag`,
// `cap`). Allocation failure: error 4 with `tag`. Null on failure.
uint8_t* fpFeedReadAll(FPFeed* feed, long cap, const char* tag, std::size_t* length);

// A decoder failure kept by a feed, so that reaching the end of its (blank or
// partial) data reports the failure again instead of passing for a whole image.
struct FPFeedFailure {
  int code;  // 0: none
  char text[160];
};

// Keeps `code` with the current error message (code 0 clears it).
void fpFailureKeep(FPFeedFailure* failure, int code);

// Sets the error status to the kept failure again; returns its code (0 for none).
int fpFailureRaise(const FPFeedFailure* failure);
