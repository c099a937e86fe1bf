// The AES source feed: a stream's data in an encrypted document's file, as
// AES-CBC enciphered it (an IV, then whole blocks, the last one padded),
// delivered deciphered. It stands at the bottom of the stream's chain in
// place of the file feed it reads, which it owns, so that the stream's
// source gives the data as it was before encryption, as the file feed does
// under RC4.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"
#include "core/security/crypto.h"

namespace {

constexpr long kChunk = 4096;  // cipher bytes deciphered at a time: whole blocks

struct AesFeed {
  FPFeed head;
  FPFeed* file;  // the enciphered data
  uint8_t key[32];
  int keyLength;
  uint8_t chain[kAesBlock];  // the cipher block the next one chains to
  uint8_t started;           // the IV has been read
  uint8_t ended;
  uint8_t cipher[kChunk];    // cipher bytes read, `pending` of them not yet deciphered
  long pending;
  // Plain bytes served through the window: the last block of what was
  // deciphered is held back until the data is known to go on, since the
  // last block of all carries the padding.
  uint8_t plain[kChunk + kAesBlock];
  uint8_t held[kAesBlock];
  uint8_t holding;
};

AesFeed* aesOf(FPFeed* feed) { return fpFeedRecord<AesFeed>(feed); }

// Reads until `want` bytes stand at `at` or the data ends; the bytes read.
long readFully(FPFeed* file, uint8_t* at, long want) {
  long total = 0;
  while (total < want) {
    const long got = fpFeedRead(file, at + total, want - total);
    if (got <= 0) break;
    total += got;
  }
  return total;
}

// The held last block without its padding, at the end of the data.
int finish(AesFeed* a) {
  a->ended = 1;
  if (!a->holding) return 0;
  a->holding = 0;
  const uint8_t count = a->held[kAesBlock - 1];
  long length = kAesBlock;
  if (count >= 1 && count <= kAesBlock &&
      std::all_of(a->held + kAesBlock - count, a->held + kAesBlock, [count](uint8_t b) { return b == count; }))
    length -= count;
  std::memcpy(a->plain, a->held, static_cast<std::size_t>(length));
  fpFeedWindowSet(&a->head, a->plain, length);
  return length > 0;
}

// Deciphers the whole blocks read; the window gets the block held before
// and all but the last of them, which is held in turn.
int aesFill(FPFeed* feed) {
  AesFeed* a = aesOf(feed);
  if (a->ended) return 0;
  if (!a->started) {
    a->started = 1;
    if (readFully(a->file, a->chain, kAesBlock) < kAesBlock) return finish(a);
  }
  for (;;) {
    a->pending += readFully(a->file, a->cipher + a->pending, kChunk - a->pending);
    const long whole = a->pending / kAesBlock * kAesBlock;
    // Bytes after the last whole block are no data.
    if (whole == 0) return finish(a);
    long served = 0;
    if (a->holding) {
      std::memcpy(a->plain, a->held, kAesBlock);
      served = kAesBlock;
    }
    uint8_t* out = a->plain + served;
    if (!secAesCbc(false, a->key, a->keyLength, a->chain, a->cipher, static_cast<std::size_t>(whole), out)) {
      trvSetError(kErrSystem, "AES deciphering failed");
      a->ended = 1;
      return 0;
    }
    std::memcpy(a->chain, a->cipher + whole - kAesBlock, kAesBlock);
    a->pending -= whole;
    std::memmove(a->cipher, a->cipher + whole, static_cast<std::size_t>(a->pending));
    served += whole - kAesBlock;
    std::memcpy(a->held, out + whole - kAesBlock, kAesBlock);
    a->holding = 1;
    if (served > 0) {
      feed->position += served;
      fpFeedWindowSet(feed, a->plain, served);
      return 1;
    }
  }
}

int aesGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, aesFill); }

long aesRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, aesFill, -1); }

int aesAtEnd(FPFeed* feed) { return aesOf(feed)->ended && fpFeedWindowLeft(feed) == 0; }

int aesReset(FPFeed* feed) {
  AesFeed* a = aesOf(feed);
  a->started = a->ended = a->holding = 0;
  a->pending = 0;
  return fpFeedReset(a->file);
}

void aesClose(FPFeed* feed) { fpFeedClose(aesOf(feed)->file); }

void aesFree(FPFeed* feed) {
  fpFeedFree(aesOf(feed)->file);
  std::free(feed);
}

const FPFeedProcs kAesProcs = {.free = aesFree,
                               .atEnd = aesAtEnd,
                               .getc = aesGetc,
                               .read = aesRead,
                               .seek = nullptr,
                               .tell = nullptr,
                               .reset = aesReset,
                               .close = aesClose};

}  // namespace

FPFeed* fpAESFeedCreate(FPFeed* file, const uint8_t* key, int keyLength) {
  if (keyLength != 16 && keyLength != 32) {
    trvSetError(kErrInvalidArgument, "AES key of %d bytes", keyLength);
    return nullptr;
  }
  FPFeed* feed = fpFeedAlloc(sizeof(AesFeed), "AES feed", kFeedAES, &kAesProcs, nullptr, -1);
  if (!feed) return nullptr;
  AesFeed* a = aesOf(feed);
  a->file = file;
  std::memcpy(a->key, key, static_cast<std::size_t>(keyLength));
  a->keyLength = keyLength;
  return feed;
}
