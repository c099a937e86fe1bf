/*
 * Delivers an image's rows one by one to a picture writer, scaled, reordered and colour-converted
 * as asked. imageFeedCreate takes samples from memory if the node holds them and otherwise opens
 * the stream; flags and output size are set next, before the first row is read. imageFeedReadRow
 * then reads straight from the source, or from a cache when the size differs or the bottom row
 * comes first, and converts the row in place. rowCounter ties the calls together, so rows come
 * strictly in order.
 */
#include "render/files/pic_data_feed.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/filters/stream.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_convert.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"

namespace {

// Takes the node's samples when it holds them, as the file holds them.
int takeMemorySamples(PicDataFeed* feed, VisObj* node) {
  const VisImage* image = fpVisImage(node);
  // Success with memory still null is what sends imageFeedCreate to the stream.
  if (!image->data || image->dataLength == 0) return 0;
  if (image->decodeApplied) {
    // Samples with the decode applied are replaced by an undecoded copy, which the feed owns and
    // frees.
    feed->ownedMemory = fpImageCopyUndecoded(node);
    if (!feed->ownedMemory) return trvGetError();
    feed->memory = feed->ownedMemory;
  } else {
    // Borrowed, not copied: the node's data must outlive the feed.
    feed->memory = image->data;
  }
  feed->memoryLength = image->dataLength;
  return 0;
}

// The next source row from memory or the stream into `destination`
// (sourceRowBytes bytes; what the source lacks is zeros).
int readNextRow(PicDataFeed* feed, uint8_t* destination) {
  std::size_t want = static_cast<std::size_t>(feed->sourceRowBytes);
  std::size_t got = 0;
  if (feed->memory) {
    // The min keeps the unsigned subtraction from wrapping. With 250 bytes and rows of 100, the
    // third row gets 50 bytes and 50 zeros, and later rows are all zeros.
    std::size_t left = feed->memoryLength - std::min(feed->memoryPosition, feed->memoryLength);
    got = std::min(left, want);
    std::memcpy(destination, feed->memory + feed->memoryPosition, got);
    feed->memoryPosition += got;
  } else {
    // A read may return less than asked, so it is repeated until the row is full; 0 or a negative
    // result ends the data without an error.
    while (got < want) {
      long n = fpStreamRead(feed->stream, destination + got, static_cast<long>(want - got));
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ++feed->streamRow;
  }
  std::memset(destination + got, 0, want - got);
  return 0;
}

void convertRow(const PicDataFeed* feed, uint8_t* row) {
  auto bytes = static_cast<std::size_t>(feed->outRowBytes);
  if (feed->flags & kFeedCMYKToRGB) {
    convertCMYKtoRGB(row, row, bytes);
  } else if (feed->flags & kFeedLabToRGB) {
    convertLabtoRGB(row, row, bytes, nullptr);  // picture files hold D50 Lab
  }
  // Inversion comes after any colour conversion, so it acts on the converted bytes.
  if (feed->flags & kFeedInvert) {
    for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
  }
}

}  // namespace

PicDataFeed* imageFeedCreate(FPObj* streamObject, VisObj* imageNode, int32_t sourceRowBytes) {
  // A null node gives null info and so ends in the same error as a bad size.
  const FPImageInfo* info = imageNode ? fpImageGetInfo(imageNode) : nullptr;
  if (!info || info->width <= 0 || info->height <= 0 || sourceRowBytes <= 0) {
    trvSetError(kErrOutOfRange, "imageFeedCreate: image size");
    return nullptr;
  }
  auto* feed = static_cast<PicDataFeed*>(trvMalloc(sizeof(PicDataFeed), "No room to read picture"));
  if (!feed) return nullptr;
  // Zeroed so that imageFeedFree can take a half-built feed when a later step fails.
  std::memset(feed, 0, sizeof *feed);
  feed->imageWidth = info->width;
  feed->imageHeight = info->height;
  feed->sourceRowBytes = sourceRowBytes;
  feed->xScale = 1.0f;
  feed->yScale = 1.0;
  feed->outWidth = info->width;
  feed->outHeight = info->height;
  feed->outRowBytes = sourceRowBytes;
  feed->firstRow = feed->lastRow = -1;
  // Must not stay 0, which is a valid descriptor that imageFeedFree would close.
  feed->tempFile = -1;
  feed->zeroRow = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(sourceRowBytes), "No room to read picture"));
  int rc = feed->zeroRow ? takeMemorySamples(feed, imageNode) : trvGetError();
  if (feed->zeroRow) std::memset(feed->zeroRow, 0, static_cast<std::size_t>(sourceRowBytes));
  if (rc == 0 && !feed->memory) {
    feed->stream = fpObjGetStream(streamObject);
    // An error already recorded is kept; otherwise a missing stream gets one of its own.
    if (!feed->stream) rc = trvGetError() ? trvGetError() : trvSetError(kErrNoSuchObject, "imageFeedCreate: stream");
  }
  if (rc) {
    imageFeedFree(feed);
    return nullptr;
  }
  return feed;
}

int imageFeedSetFlags(PicDataFeed* feed, uint32_t flags) {
  feed->flags = flags;
  return 0;
}

int imageFeedSetOutput(PicDataFeed* feed, int32_t width, int32_t height, int32_t components,
                       int32_t bitsPerComponent, int32_t paletted) {
  feed->components = components;
  feed->bitsPerComponent = static_cast<uint8_t>(bitsPerComponent);
  feed->paletted = static_cast<uint8_t>(paletted != 0);
  // At the image's own size no cache is needed here, and rows can come straight from the source.
  if (width == feed->imageWidth && height == feed->imageHeight) return 0;
  feed->outWidth = width;
  feed->outHeight = height;
  return imageFeedCacheCreate(feed);
}

int imageFeedReadRow(PicDataFeed* feed, uint8_t* destination) {
  if (feed->rowCounter >= feed->outHeight) return trvSetError(kErrOutOfRange, "imageFeedReadRow: no more rows");
  // The source can only be read forwards, so starting with the last row needs the cache even
  // without scaling. It is built on the first read.
  if ((feed->flags & kFeedBottomFirst) && !feed->cached) {
    if (int rc = imageFeedCacheCreate(feed)) return rc;
  }
  if (feed->cached) {
    if (int rc = imageFeedScaleRow(feed, feed->rowCounter, destination)) return rc;
  } else {
    readNextRow(feed, destination);
  }
  // Done after scaling, so the cache works on unconverted source samples. The destination must be
  // large enough for the source row as well as the converted one.
  convertRow(feed, destination);
  // Advances only once a row has been delivered.
  ++feed->rowCounter;
  return 0;
}

void imageFeedFree(PicDataFeed* feed) {
  if (!feed) return;
  fpStreamClose(feed->stream);
  std::free(feed->cache);
  if (feed->tempFile >= 0) close(feed->tempFile);
  std::free(feed->ownedMemory);
  std::free(feed->zeroRow);
  std::free(feed);
}

void imageFeedMirrorRow(uint8_t* row, int32_t width, int32_t bytesPerPixel) {
  if (!row || width <= 1 || bytesPerPixel <= 0) return;
  // Whole pixels swap places while the bytes within each keep their order. With width 3, pixels 0
  // and 2 are exchanged and pixel 1 stays.
  for (int32_t left = 0, right = width - 1; left < right; ++left, --right) {
    uint8_t* a = row + int64_t{left} * bytesPerPixel;
    uint8_t* b = row + int64_t{right} * bytesPerPixel;
    for (int32_t i = 0; i < bytesPerPixel; ++i) std::swap(a[i], b[i]);
  }
}
