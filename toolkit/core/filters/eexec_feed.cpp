// The eexec decryption feed of Type 1 font programs.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/filters/eexec.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"

namespace {

struct EExecFeed {
  FPFeed head;
  uint16_t key;
  uint8_t* firstBytes;  // read from the upstream before the feed was made
  long firstCount;
};

EExecFeed* eexecOf(FPFeed* feed) { return fpFeedRecord<EExecFeed>(feed); }

int eexecReset(FPFeed* feed) {
  EExecFeed* e = eexecOf(feed);
  e->key = kEExecKey;
  for (long k = 0; k < e->firstCount; ++k) eexecDecryptByte(&e->key, e->firstBytes[k]);
  feed->position = 0;
  return 0;
}

int eexecGetc(FPFeed* feed) {
  if (feed->limit >= 0 && feed->position >= feed->limit) return -1;
  int c = fpFeedGetc(feed->upstream);
  if (c < 0) return -1;
  ++feed->position;
  return eexecDecryptByte(&eexecOf(feed)->key, static_cast<uint8_t>(c));
}

long eexecRead(FPFeed* feed, void* buffer, long count) { return fpFeedReadByBytes(feed, buffer, count, 0); }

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
                                 .tell = nullptr,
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
