/*
 * Gathers a feed's output into one growing block under a size cap, and stores an error's code and
 * text so that it can be set again later.
 */
#include "core/filters/filter_feed_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

uint8_t* fpFeedReadAll(FPFeed* feed, long cap, const char* tag, std::size_t* length) {
  constexpr long kChunk = 65536;
  *length = 0;
  std::size_t capacity = kChunk;
  auto* bytes = static_cast<uint8_t*>(trvMalloc(capacity, tag));
  if (!bytes) return nullptr;
  for (;;) {
    if (*length == capacity) {
      // Doubling keeps the copies linear; one byte past the cap is enough to
      // tell that the data is too long.
      std::size_t larger = std::min(capacity * 2, static_cast<std::size_t>(cap) + 1);
      // The new size always exceeds the old, because a length above cap has already failed below:
      // with cap 100,000 the block grows from 65,536 to 100,001 bytes.
      auto* grown = static_cast<uint8_t*>(trvMalloc(larger, tag));
      if (!grown) {
        std::free(bytes);
        return nullptr;
      }
      std::memcpy(grown, bytes, *length);
      std::free(bytes);
      bytes = grown;
      capacity = larger;
    }
    long want = static_cast<long>(capacity - *length);
    if (want > kChunk) want = kChunk;
    long got = fpFeedRead(feed, bytes + *length, want);
    if (got <= 0) return bytes;
    *length += static_cast<std::size_t>(got);
    if (*length > static_cast<std::size_t>(cap)) {
      std::free(bytes);
      *length = 0;
      trvSetError(kErrLimitCheck, "%s data over %ld bytes", tag, cap);
      return nullptr;
    }
  }
}

void fpFailureKeep(FPFeedFailure* failure, int code) {
  failure->code = code;
  // The text is copied because a later error may replace the current message; snprintf cuts it to
  // 159 characters.
  std::snprintf(failure->text, sizeof failure->text, "%s", code ? trvGetErrorMsg() : "");
}

int fpFailureRaise(const FPFeedFailure* failure) {
  // Passing the text through "%s" keeps a percent sign in it from being read as a format.
  return failure->code ? trvSetError(failure->code, "%s", failure->text) : 0;
}
