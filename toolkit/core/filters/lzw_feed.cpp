// LZWDecode with either code widening (EarlyChange 1 or 0), with the row predictors.
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"
#include "core/filters/predictor_internal.h"

namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kTableSize = 4096;
constexpr int kMaxWidth = 12;
constexpr long kBlockSize = 512;

struct LzwFeed {
  FPFeed head;
  uint16_t prefix[kTableSize];  // the code of the string minus its last byte
  uint16_t length[kTableSize];  // string length; entries never outgrow the table
  uint8_t suffix[kTableSize];   // the string's last byte
  int nextCode;
  int width;
  int earlyChange;  // 1: codes widen one code before the table needs it
  uint32_t bits;
  int bitCount;
  int previous;
  uint8_t previousFirst;  // first byte of the previous string
  uint8_t ready;          // reset has run
  uint8_t started;        // a first code has been read since the last clear
  uint8_t ended;
  FPRawBytes raw;
  FPRowDecoder rows;
  // A block of output plus room for the longest string that may start in it.
  uint8_t out[kBlockSize + kTableSize];
};

LzwFeed* lzwOf(FPFeed* feed) { return fpFeedRecord<LzwFeed>(feed); }

void clearTable(LzwFeed* z) {
  z->nextCode = kFirstFreeCode;
  z->width = 9;
  z->started = 0;
}

// The next code, most significant bit first; -1 when the upstream ends.
int readCode(LzwFeed* z) {
  if (z->nextCode + z->earlyChange >= 1 << z->width && z->width < kMaxWidth) ++z->width;
  while (z->bitCount < z->width) {
    int c = fpFeedGetc(z->head.upstream);
    if (c < 0) return -1;
    z->bits = z->bits << 8 | static_cast<uint32_t>(c);
    z->bitCount += 8;
  }
  z->bitCount -= z->width;
  return static_cast<int>(z->bits >> z->bitCount & ((1u << z->width) - 1));
}

// Writes the string of a defined code at `out`; returns its length.
int writeString(const LzwFeed* z, int code, uint8_t* out) {
  int n = z->length[code];
  for (int k = n - 1; k > 0; --k) {
    out[k] = z->suffix[code];
    code = z->prefix[code];
  }
  out[0] = static_cast<uint8_t>(code);
  return n;
}

// Expands the next code at `out`; returns the bytes written, 0 at the end.
int expandNext(LzwFeed* z, uint8_t* out) {
  int code = readCode(z);
  while (code == kClearCode) {
    clearTable(z);
    code = readCode(z);
  }
  if (code < 0 || code == kEndCode) return 0;
  if (!z->started) {
    if (code > 0xFF) {
      trvSetError(kErrUnexpectedFormat, "LZW data starts with code %d", code);
      return 0;
    }
    z->started = 1;
    z->previous = code;
    z->previousFirst = out[0] = static_cast<uint8_t>(code);
    return 1;
  }
  int n;
  if (code < z->nextCode) {
    n = writeString(z, code, out);
  } else {
    // The code being defined (or damage past it): the previous string and
    // its own first byte.
    code = z->nextCode;
    n = writeString(z, z->previous, out);
    out[n++] = z->previousFirst;
  }
  if (z->nextCode < kTableSize) {
    z->prefix[z->nextCode] = static_cast<uint16_t>(z->previous);
    z->suffix[z->nextCode] = out[0];
    z->length[z->nextCode] = static_cast<uint16_t>(z->length[z->previous] + 1);
    ++z->nextCode;
  }
  z->previous = code;
  z->previousFirst = out[0];
  return n;
}

int lzwRawFill(FPFeed* feed) {
  LzwFeed* z = lzwOf(feed);
  long count = 0;
  while (count < kBlockSize && !z->ended) {
    int n = expandNext(z, z->out + count);
    if (n == 0) z->ended = 1;
    count += n;
  }
  if (count == 0) return 0;
  z->raw = FPRawBytes{z->out, z->out + count};
  return 1;
}

int lzwFill(FPFeed* feed) {
  LzwFeed* z = lzwOf(feed);
  return z->ready && fpPredictedFill(feed, &z->rows, &z->raw, lzwRawFill);
}

int lzwGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, lzwFill); }

long lzwRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, lzwFill, -1); }

int lzwAtEnd(FPFeed* feed) {
  LzwFeed* z = lzwOf(feed);
  return !z->ready || (z->ended && z->raw.next == z->raw.end && z->rows.gathered == 0);
}

long lzwTell(FPFeed* feed) { return feed->position - fpFeedWindowLeft(feed); }

int lzwReset(FPFeed* feed) {
  LzwFeed* z = lzwOf(feed);
  clearTable(z);
  z->bits = 0;
  z->bitCount = 0;
  z->ended = 0;
  z->raw = FPRawBytes{};
  int code = fpRowDecoderStart(&z->rows, "LZW scanline", "LZW prevScanLine");
  z->ready = code == 0;
  return code;
}

void lzwClose(FPFeed* feed) {
  LzwFeed* z = lzwOf(feed);
  fpRowDecoderStop(&z->rows);
  z->ready = 0;
  z->raw = FPRawBytes{};
  feed->atEnd = 1;
}

void lzwFree(FPFeed* feed) {
  fpRowDecoderStop(&lzwOf(feed)->rows);
  std::free(feed);
}

const FPFeedProcs kLzwProcs = {.free = lzwFree,
                               .atEnd = lzwAtEnd,
                               .getc = lzwGetc,
                               .read = lzwRead,
                               .seek = nullptr,
                               .tell = lzwTell,
                               .reset = lzwReset,
                               .close = lzwClose};

}  // namespace

FPFeed* fpLZWFeedCreate(FPFeed* upstream, const FPPredictorParams* params) {
  FPRowDecoder rows;
  if (fpRowDecoderInit(&rows, params)) return nullptr;
  FPFeed* feed = fpFeedAlloc(sizeof(LzwFeed), "LZW Feed", kFeedLZW, &kLzwProcs, upstream, 0);
  if (!feed) return nullptr;
  LzwFeed* z = lzwOf(feed);
  z->rows = rows;
  z->earlyChange = params ? params->earlyChange : kPredictorDefaults.earlyChange;
  for (int k = 0; k < 256; ++k) z->length[k] = 1;
  return feed;
}
