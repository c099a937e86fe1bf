// The eexec decryption feed of Type 1 font programs. It deciphers a block
// at a time into a window of its own, so that the scanner and readstring
// take the plain text in runs rather than through a call per byte.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/filters/eexec.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"

namespace {

constexpr long kBlockSize = 8192;

struct EExecFeed {
  FPFeed head;
  uint16_t key;
  uint8_t* firstBytes;  // read from the upstream before the feed was made
  long firstCount;
  uint8_t block[kBlockSize];  // the window lies in it
};

EExecFeed* eexecOf(FPFeed* feed) { return fpFeedRecord<EExecFeed>(feed); }

int eexecReset(FPFeed* feed) {
  EExecFeed* e = eexecOf(feed);
  e->key = kEExecKey;
  for (long k = 0; k < e->firstCount; ++k) eexecDecryptByte(&e->key, e->firstBytes[k]);
  feed->position = 0;
  return 0;
}

// Deciphers the next byte of the upstream and what its window already holds
// after it (within the limit): the upstream never decodes further ahead
// than for a byte by byte reading, so its failures come at the same point.
int eexecFill(FPFeed* feed) {
  EExecFeed* e = eexecOf(feed);
  long wanted = feed->limit >= 0 ? std::min(kBlockSize, feed->limit - feed->position) : kBlockSize;
  if (wanted <= 0) return 0;
  FPFeed* upstream = feed->upstream;
  int first = fpFeedGetc(upstream);
  if (first < 0) return 0;
  e->block[0] = static_cast<uint8_t>(first);
  long count = 1 + std::min(wanted - 1, fpFeedWindowLeft(upstream));
  if (count > 1) {
    std::memcpy(e->block + 1, upstream->next, count - 1);
    upstream->next += count - 1;
  }
  uint16_t key = e->key;
  for (long k = 0; k < count; ++k) e->block[k] = eexecDecryptByte(&key, e->block[k]);
  e->key = key;
  feed->position += count;
  fpFeedWindowSet(feed, e->block, count);
  return 1;
}

int eexecGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, eexecFill); }

long eexecRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, eexecFill, 0); }

// The bytes delivered, not those deciphered ahead.
long eexecTell(FPFeed* feed) { return feed->position - fpFeedWindowLeft(feed); }

int eexecAtEnd(FPFeed* feed) {
  return (feed->limit >= 0 && feed->position >= feed->limit) || fpFeedEof(feed->upstream);
}

void eexecFree(FPFeed* feed) {
  std::free(eexecOf(feed)->firstBytes);
  std::free(feed);
}

const FPFeedProcs kEExecProcs = {.free = eexecFree,
                                 .atEnd = eexecAtEnd,
                                 .getc = eexecGetc,
                                 .read = eexecRead,
                                 .seek = nullptr,
                                 .tell = eexecTell,
                                 .reset = eexecReset,
                                 .close = nullptr};

}  // namespace

FPFeed* fpEExecFeedCreate(FPFeed* upstream, const uint8_t* firstBytes, long count, long limit) {
  if (!firstBytes || count < 0) count = 0;
  uint8_t* copy = static_cast<uint8_t*>(trvMalloc(count, "Random eexec bytes"));
  if (!copy) return nullptr;
  if (count) std::memcpy(copy, firstBytes, count);
  FPFeed* feed = fpFeedAlloc(sizeof(EExecFeed), "EExec feed", kFeedEexec, &kEExecProcs, upstream, limit);
  if (!feed) {
    std::free(copy);
    return nullptr;
  }
  eexecOf(feed)->firstBytes = copy;
  eexecOf(feed)->firstCount = count;
  eexecReset(feed);
  return feed;
}
