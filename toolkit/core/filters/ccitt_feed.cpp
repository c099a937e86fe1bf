/*
 * Delivers fax-decoded image data one row at a time through the feed callbacks. Byte and block
 * reads drain a window over the row buffer; once it is empty, faxFill has the decoder produce the
 * next row, and the decoder pulls its coded bytes through upstreamByte. Creation only checks and
 * stores the parameters, while faxReset sets up the decoder or rewinds the one it has.
 */
#include "core/filters/ccitt_feed.h"

#include <cstdlib>

#include "core/filters/feed.h"
#include "core/filters/feed_kind_internal.h"

namespace {

// The feed's record; the buffer of one decoded row follows it.
struct FaxFeed {
  FPFeed head;
  FPFaxParams params;
  FPFaxDecoder decoder;
  long rowBytes;
  uint8_t started;  // the decoder is set up for the data since the last reset
};

FaxFeed* faxOf(FPFeed* feed) { return fpFeedRecord<FaxFeed>(feed); }

uint8_t* rowOf(FaxFeed* fax) { return reinterpret_cast<uint8_t*>(fax + 1); }

int upstreamByte(void* context) { return fpFeedGetc(static_cast<FPFeed*>(context)); }

void faxClose(FPFeed* feed) {
  FaxFeed* fax = faxOf(feed);
  fpFaxDecoderRelease(&fax->decoder);
  fax->started = 0;
}

int faxReset(FPFeed* feed) {
  FaxFeed* fax = faxOf(feed);
  // Wide rows make the change lists large: a reset keeps them.
  if (fax->decoder.coding) {
    fpFaxDecoderRewind(&fax->decoder, upstreamByte, feed->upstream);
    fax->started = 1;
    return 0;
  }
  faxClose(feed);
  if (int code = fpFaxDecoderInit(&fax->decoder, &fax->params, upstreamByte, feed->upstream)) {
    // The generic reset cleared this flag just before, so it is set again to make later reads
    // report the end.
    feed->atEnd = 1;
    return code;
  }
  fax->started = 1;
  return 0;
}

// Decodes the next row into the window; 0 once the data has ended.
int faxFill(FPFeed* feed) {
  FaxFeed* fax = faxOf(feed);
  // A read before the first reset sets up the decoder here, without rewinding the upstream as
  // fpFeedReset would.
  if ((fax->started || faxReset(feed) == 0) && fpFaxDecodeRow(&fax->decoder, rowOf(fax)) == 1) {
    fpFeedWindowSet(feed, rowOf(fax), fax->rowBytes);
    return 1;
  }
  feed->atEnd = 1;
  return 0;
}

void faxFree(FPFeed* feed) {
  faxClose(feed);
  std::free(feed);
}

// After the last row is consumed this still gives 0; the flag goes up only when a further fill
// finds no row.
int faxAtEnd(FPFeed* feed) { return feed->atEnd; }

int faxGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, faxFill); }

long faxRead(FPFeed* feed, void* buffer, long count) { return fpFeedWindowRead(feed, buffer, count, faxFill, -1); }

// The result 1 means the seek was ignored; fpFeedSeekFrom treats only negative results as errors.
int faxSeek(FPFeed*, long, int) { return 1; }

// The position field, which decoding does not advance.
long faxTell(FPFeed* feed) { return feed->position; }

const FPFeedProcs kFaxProcs = {
    .free = faxFree,
    .atEnd = faxAtEnd,
    .getc = faxGetc,
    .read = faxRead,
    .seek = faxSeek,
    .tell = faxTell,
    .reset = faxReset,
    .close = faxClose,
};

FPFeed* createWith(FPFeed* upstream, long k, long columns, int endOfLine, int blackIs1, int encodedByteAlign) {
  FPFaxParams params;
  fpFaxParamsInit(&params);
  params.k = k;
  params.columns = columns;
  params.endOfLine = endOfLine != 0;
  params.blackIs1 = blackIs1 != 0;
  params.encodedByteAlign = encodedByteAlign != 0;
  return fpCCITTFeedCreate(upstream, -1, &params);
}

}  // namespace

FPFeed* fpCCITTFeedCreate(FPFeed* upstream, long limit, const FPFaxParams* params) {
  FPFaxParams chosen;
  fpFaxParamsInit(&chosen);
  if (params) chosen = *params;
  if (fpFaxParamsCheck(&chosen)) return nullptr;
  const long rowBytes = fpFaxRowBytes(&chosen);
  // Record and row share one allocation, so the single free in faxFree releases both.
  FPFeed* feed = fpFeedAlloc(sizeof(FaxFeed) + rowBytes, "Fax feed", kFeedCCITT, &kFaxProcs, upstream, limit);
  if (!feed) return nullptr;
  // Copied because createWith passes a local, while faxReset needs the parameters later.
  faxOf(feed)->params = chosen;
  faxOf(feed)->rowBytes = rowBytes;
  return feed;
}

FPFeed* fpFaxFeedCreate(FPFeed* upstream, long columns, int endOfLine, int blackIs1, int encodedByteAlign) {
  return createWith(upstream, 0, columns, endOfLine, blackIs1, encodedByteAlign);
}

FPFeed* fpFax4FeedCreate(FPFeed* upstream, long columns, int endOfLine, int blackIs1, int encodedByteAlign) {
  return createWith(upstream, -1, columns, endOfLine, blackIs1, encodedByteAlign);
}
