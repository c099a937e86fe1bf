// FlateDecode over zlib's inflate, with the row predictors.
#include <zlib.h>

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filters.h"
#include "core/filters/predictor_internal.h"

namespace {

constexpr long kChunk = 32768;

struct FlateFeed {
  FPFeed head;
  z_stream zs;
  uint8_t* buffer;  // 2 * kChunk: compressed input, then inflated output
  long chunk;       // 1 for an inline image, so that no byte past its data is read
  FPRawBytes raw;   // inflated bytes not yet taken
  uint8_t active;
  uint8_t inputEnded;
  uint8_t finished;  // no more output will come
  FPRowDecoder rows;
};

FlateFeed* flateOf(FPFeed* feed) { return fpFeedRecord<FlateFeed>(feed); }

voidpf zlibAlloc(voidpf, uInt items, uInt size) {
  std::size_t bytes;
  if (__builtin_mul_overflow(static_cast<std::size_t>(items), size, &bytes)) return Z_NULL;
  return trvMalloc(bytes, "Flate zlib state");
}

void zlibFree(voidpf, voidpf block) { std::free(block); }

void flateStop(FlateFeed* fl) {
  if (fl->active) inflateEnd(&fl->zs);
  fl->active = 0;
  std::free(fl->buffer);
  fl->buffer = nullptr;
  fl->raw = FPRawBytes{};
  fpRowDecoderStop(&fl->rows);
}

// Ends the output with the error zlib reported; what was inflated before it
// has been delivered.
int inflateFailed(FlateFeed* fl, int code) {
  fl->finished = 1;
  return trvSetError(kErrSystem, "ZLib Inflate: %d %s", code, fl->zs.msg ? fl->zs.msg : zError(code));
}

// Inflates more data into the output half. Every pass either produces
// output, takes new input from the upstream or finishes, so the loop ends.
int flateRawFill(FPFeed* feed) {
  FlateFeed* fl = flateOf(feed);
  uint8_t* out = fl->buffer + kChunk;
  while (fl->active && !fl->finished) {
    if (fl->zs.avail_in == 0 && !fl->inputEnded) {
      long n = fpFeedRead(feed->upstream, fl->buffer, fl->chunk);
      if (n <= 0) fl->inputEnded = 1;
      fl->zs.next_in = fl->buffer;
      fl->zs.avail_in = n > 0 ? static_cast<uInt>(n) : 0;
    }
    fl->zs.next_out = out;
    fl->zs.avail_out = static_cast<uInt>(fl->chunk);
    int code = inflate(&fl->zs, Z_NO_FLUSH);
    long produced = fl->chunk - fl->zs.avail_out;
    if (code == Z_STREAM_END) {
      fl->finished = 1;
    } else if (fl->inputEnded && fl->zs.total_in == 0) {
      fl->finished = 1;  // an empty stream (/Length 0) is empty data, as other readers take it
    } else if (code != Z_OK && !(code == Z_BUF_ERROR && fl->zs.avail_in == 0 && !fl->inputEnded)) {
      inflateFailed(fl, code);
    } else if (fl->inputEnded && fl->zs.avail_in == 0 && produced < fl->chunk) {
      // The compressed data stopped before its end.
      inflateFailed(fl, Z_BUF_ERROR);
    }
    if (produced > 0) {
      fl->raw = FPRawBytes{out, out + produced};
      return 1;
    }
  }
  return 0;
}

int flateFill(FPFeed* feed) {
  FlateFeed* fl = flateOf(feed);
  return fl->active && fpPredictedFill(feed, &fl->rows, &fl->raw, flateRawFill);
}

int flateGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, flateFill); }

long flateRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, flateFill, -1); }

int flateAtEnd(FPFeed* feed) {
  FlateFeed* fl = flateOf(feed);
  return !fl->active || (fl->finished && fl->raw.next == fl->raw.end && fl->rows.gathered == 0);
}

long flateTell(FPFeed*) { return 0; }

int flateReset(FPFeed* feed) {
  FlateFeed* fl = flateOf(feed);
  flateStop(fl);
  fl->inputEnded = fl->finished = 0;
  fl->chunk = feed->isInline ? 1 : kChunk;
  fl->buffer = static_cast<uint8_t*>(trvMalloc(2 * kChunk, "Flate in/out buff"));
  if (!fl->buffer) return kErrOutOfMemory;
  fl->zs = z_stream{};
  fl->zs.zalloc = zlibAlloc;
  fl->zs.zfree = zlibFree;
  int code = inflateInit(&fl->zs);
  if (code != Z_OK) {
    trvSetError(kErrSystem, "ZLib Inflate: %s", fl->zs.msg ? fl->zs.msg : zError(code));
    flateStop(fl);
    return kErrSystem;
  }
  fl->active = 1;
  code = fpRowDecoderStart(&fl->rows, "Flate scanline", "Flate prevScanLine");
  if (code) flateStop(fl);
  return code;
}

void flateClose(FPFeed* feed) {
  flateStop(flateOf(feed));
  feed->atEnd = 1;
}

void flateFree(FPFeed* feed) {
  flateStop(flateOf(feed));
  std::free(feed);
}

const FPFeedProcs kFlateProcs = {.free = flateFree,
                                 .atEnd = flateAtEnd,
                                 .getc = flateGetc,
                                 .read = flateRead,
                                 .seek = nullptr,
                                 .tell = flateTell,
                                 .reset = flateReset,
                                 .close = flateClose};

}  // namespace

FPFeed* fpFlateFeedCreateWithParams(FPFeed* upstream, long limit, const FPPredictorParams* params) {
  FPRowDecoder rows;
  if (fpRowDecoderInit(&rows, params)) return nullptr;
  FPFeed* feed = fpFeedAlloc(sizeof(FlateFeed), "Flate Feed", kFeedFlate, &kFlateProcs, upstream, limit);
  if (!feed) return nullptr;
  flateOf(feed)->rows = rows;
  return feed;
}
