/*
 * Turns a whole JPEG 2000 stream into a feed of 8-bit rows, produced one at a time on demand. A
 * reset must come first: it gathers the encoded bytes, decodes them and allocates one scan line.
 * Reads then go through the feed window, and an empty window makes the refill render the next row
 * into that scan line. The layout ties the steps together, since its width tells whether rows
 * exist and its height where they end. A failure found at reset is kept and raised once the rows
 * run out.
 */
#include "core/filters/jpx_feed_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filter_feed_internal.h"
#include "core/filters/image_limits.h"
#include "core/filters/jpx_decoder.h"

namespace {

struct JpxFeed {
  FPFeed head;
  uint8_t* encoded;  // the whole encoded stream, read at the first reset
  std::size_t encodedLength;
  FPJPXImage* image;   // null after a failed decode: rows stay white
  FPJPXLayout layout;  // all zero while nothing can be delivered
  uint8_t* scanLine;   // "JP2 ScanBuff": width x components
  int nextRow;
  FPFeedFailure failure;
  bool opacity;        // the rows are the opacity channel
};

JpxFeed* asJpx(FPFeed* feed) { return fpFeedRecord<JpxFeed>(feed); }

std::size_t rowBytes(const FPJPXLayout& layout) {
  return static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.components);
}

// Drops everything one decode produced but keeps the encoded copy, so a reset after a close can
// decode again without the upstream. The window is cleared too because it points into the scan
// line freed here.
void jpxRelease(JpxFeed* feed) {
  fpJPXImageFree(feed->image);
  feed->image = nullptr;
  std::free(feed->scanLine);
  feed->scanLine = nullptr;
  feed->layout = {};
  feed->nextRow = 0;
  fpFeedWindowClear(&feed->head);
}

int jpxRefill(FPFeed* head) {
  JpxFeed* feed = asJpx(head);
  // There is no scan line before a successful setup or after a close, so this test also covers a
  // feed that has nothing to deliver.
  if (!feed->scanLine || feed->nextRow >= feed->layout.height) {
    fpFailureRaise(&feed->failure);
    return 0;
  }
  if (feed->image && feed->opacity) fpJPXImageOpacityRow(feed->image, feed->nextRow, feed->scanLine);
  else if (feed->image) fpJPXImageRow(feed->image, feed->nextRow, feed->scanLine);
  ++feed->nextRow;
  // The window lies directly on the scan line, so a row must be consumed before the next refill
  // overwrites it. An RGB image 100 pixels wide gives 300 bytes a refill.
  fpFeedWindowSet(head, feed->scanLine, static_cast<long>(rowBytes(feed->layout)));
  return 1;
}

// Decodes the encoded copy into rows; the upstream is read only the first time.
int fpJP2FeedReset(FPFeed* head) {
  JpxFeed* feed = asJpx(head);
  jpxRelease(feed);
  fpFailureKeep(&feed->failure, 0);
  if (!feed->encoded)
    feed->encoded = fpFeedReadAll(head->upstream, fpImageEncodedBudget(head->decodedLimit), "JP2 Data",
                                  &feed->encodedLength);
  int code = feed->encoded ? fpJPXDecode(feed->encoded, feed->encodedLength, &feed->image, &feed->layout,
                                                fpImageWorkBudget(head->decodedLimit, 5)) : trvGetError();
  // This must precede the allocation: the scan line, the window and the reported shape all take
  // their size from this count.
  if (feed->opacity) feed->layout.components = 1;
  if (feed->layout.width > 0) {
    feed->scanLine = static_cast<uint8_t*>(trvMalloc(rowBytes(feed->layout), "JP2 ScanBuff"));
    if (!feed->scanLine) {
      code = kErrOutOfMemory;
      // With the layout zeroed, the feed reports no shape and no rows, although the decode itself
      // may have succeeded.
      feed->layout = {};
    } else if (!feed->image) {
      // One fill is enough, because without an image the refill serves this same buffer again for
      // each promised row.
      std::memset(feed->scanLine, 0xFF, rowBytes(feed->layout));
    }
  }
  fpFailureKeep(&feed->failure, code);
  if (!feed->scanLine) head->atEnd = 1;
  return code;
}

int jpxAtEnd(FPFeed* head) {
  JpxFeed* feed = asJpx(head);
  return head->next == head->end && feed->nextRow >= feed->layout.height;
}

int jpxGetc(FPFeed* head) { return fpFeedWindowGetc(head, jpxRefill); }

long jpxRead(FPFeed* head, void* buffer, long count) { return fpFeedWindowRead(head, buffer, count, jpxRefill, -1); }

// Decoded data cannot be repositioned; a seek changes nothing.
int jpxSeek(FPFeed*, long, int) { return 1; }

long jpxTell(FPFeed*) { return 0; }

void jpxClose(FPFeed* head) {
  jpxRelease(asJpx(head));
  head->atEnd = 1;
}

void jpxFree(FPFeed* head) {
  JpxFeed* feed = asJpx(head);
  jpxRelease(feed);
  std::free(feed->encoded);
  std::free(feed);
}

const FPFeedProcs kJpxProcs = {
    .free = jpxFree,
    .atEnd = jpxAtEnd,
    .getc = jpxGetc,
    .read = jpxRead,
    .seek = jpxSeek,
    .tell = jpxTell,
    .reset = fpJP2FeedReset,
    .close = jpxClose,
};

}  // namespace

FPFeed* fpJPXFeedCreate(FPFeed* upstream, long limit, bool opacity) {
  FPFeed* feed = fpFeedAlloc(sizeof(JpxFeed), "JP2 Feed", kFeedJPX, &kJpxProcs, upstream, limit);
  if (feed) asJpx(feed)->opacity = opacity;
  return feed;
}

int fpJPXFeedGetInfo(FPFeed* feed, int* width, int* height, int* components) {
  if (!feed || feed->kind != kFeedJPX) return trvSetError(kErrInvalidArgument, "Not a JPX feed");
  const FPJPXLayout& layout = asJpx(feed)->layout;
  // A failed decode with a sound header passes this test, so callers can size their buffers for
  // the white rows.
  if (layout.width <= 0) return trvSetError(kErrNotReady, "JPEG2000 image not decoded");
  *width = layout.width;
  *height = layout.height;
  *components = layout.components;
  return 0;
}
