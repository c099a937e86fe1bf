/*
 * Shared groundwork for filter feeds: building the common head, draining a feed into memory,
 * serving decoded bytes from a window, and keeping a decoder failure. The window functions rely on
 * next and end: when they meet, the kind's refill callback must supply more bytes or report the
 * end.
 */
#include "core/filter_feed.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/error_status.h"

namespace {
uint8_t gFeedSequence = 0;
}  // namespace

uint8_t fpFeedNextSequence() { return gFeedSequence++; }

FPFeed* fpFilterFeedNew(std::size_t size, const char* tag, FPFeedKind kind, const FPFeedProcs* procs,
                        FPFeed* upstream, long limit) {
  auto* feed = static_cast<FPFeed*>(trvMalloc(size, tag));
  // On this failure the upstream has not been touched and still belongs to the caller.
  if (!feed) return nullptr;
  std::memset(feed, 0, size);
  feed->kind = kind;
  feed->sequence = fpFeedNextSequence();
  feed->procs = procs;
  feed->limit = limit;
  feed->upstream = upstream;
  // Taken from the upstream's present position, so the upstream must already stand where the
  // encoded data begins.
  feed->start = upstream ? fpFeedTell(upstream) : 0;
  return feed;
}

uint8_t* fpFeedReadAll(FPFeed* feed, long cap, const char* tag, std::size_t* length) {
  constexpr long kChunk = 65536;
  *length = 0;
  std::size_t capacity = kChunk;
  auto* bytes = static_cast<uint8_t*>(trvMalloc(capacity, tag));
  if (!bytes) return nullptr;
  for (;;) {
    if (*length == capacity) {
      // Doubling keeps the copies linear; the cap bounds the block.
      std::size_t larger = capacity * 2;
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
    // Reading at most 64 KB at a time means that the cap test below runs before more than one
    // chunk beyond the cap is stored.
    if (want > kChunk) want = kChunk;
    long got = fpFeedRead(feed, bytes + *length, want);
    // Zero and -1 both end the loop, and what was gathered so far is returned.
    if (got <= 0) return bytes;
    *length += static_cast<std::size_t>(got);
    // Exactly cap bytes are accepted; one more fails.
    if (*length > static_cast<std::size_t>(cap)) {
      std::free(bytes);
      *length = 0;
      trvSetError(kErrLimitCheck, "%s data over %ld bytes", tag, cap);
      return nullptr;
    }
  }
}

int fpWindowGetc(FPFeed* feed, FPFeedRefill refill) {
  // Two null pointers also compare equal, so a fresh or reset feed refills on its first read.
  if (feed->next == feed->end && !refill(feed)) {
    feed->atEnd = 1;
    return -1;
  }
  return *feed->next++;
}

long fpWindowRead(FPFeed* feed, void* buffer, long count, FPFeedRefill refill) {
  auto* out = static_cast<uint8_t*>(buffer);
  long done = 0;
  while (done < count) {
    if (feed->next == feed->end && !refill(feed)) {
      feed->atEnd = 1;
      break;
    }
    long piece = static_cast<long>(feed->end - feed->next);
    // A request for 10 bytes over windows of 4 and 8 copies 4, then 6, and leaves 2 for the next
    // call.
    if (piece > count - done) piece = count - done;
    std::memcpy(out + done, feed->next, static_cast<std::size_t>(piece));
    feed->next += piece;
    done += piece;
  }
  return done;
}

// Call this before another error replaces the current message; code 0 clears the kept failure.
void fpFailureKeep(FPFeedFailure* failure, int code) {
  failure->code = code;
  std::snprintf(failure->text, sizeof failure->text, "%s", code ? trvGetErrorMsg() : "");
}

int fpFailureRaise(const FPFeedFailure* failure) {
  // The text is passed as an argument, so a percent sign in it is not taken as a format.
  return failure->code ? trvSetError(failure->code, "%s", failure->text) : 0;
}
