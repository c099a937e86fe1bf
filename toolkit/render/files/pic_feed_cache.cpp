// The feed's line cache: a window of source rows read forward from the
// stream (reopened when a row before the window is needed), or read back
// from a temporary copy of the image when rows go bottom first.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/filters/stream.h"
#include "render/files/pic_data_feed.h"

namespace {

std::size_t rowBytes(const PicDataFeed* feed) { return static_cast<std::size_t>(feed->sourceRowBytes); }

uint8_t* cacheRow(PicDataFeed* feed, int32_t index) { return feed->cache + index * rowBytes(feed); }

// One more stream row into `destination`: false at the end of the image or
// of the stream.
bool readStreamRow(PicDataFeed* feed, uint8_t* destination) {
  if (feed->streamRow >= feed->imageHeight) return false;
  std::size_t got = 0;
  while (got < rowBytes(feed)) {
    long n = fpStreamRead(feed->stream, destination + got, static_cast<long>(rowBytes(feed) - got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got == 0) return false;
  std::memset(destination + got, 0, rowBytes(feed) - got);
  ++feed->streamRow;
  return true;
}

// Appends stream rows after the cached ones while both last.
void appendStreamRows(PicDataFeed* feed) {
  int32_t held = feed->lastRow - feed->firstRow + 1;
  while (held < feed->cacheRows && readStreamRow(feed, cacheRow(feed, held))) ++held;
  feed->lastRow = feed->firstRow + held - 1;
}

int rewindStream(PicDataFeed* feed) {
  fpStreamClose(feed->stream);
  if (int rc = fpStreamReset(feed->stream)) return rc;
  feed->streamRow = 0;
  return 0;
}

int fillForward(PicDataFeed* feed, int32_t start) {
  if (feed->firstRow >= 0 && start >= feed->firstRow && start <= feed->lastRow) {
    int32_t keep = feed->lastRow - start + 1;
    std::memmove(feed->cache, cacheRow(feed, start - feed->firstRow), static_cast<std::size_t>(keep) * rowBytes(feed));
    feed->firstRow = start;
    appendStreamRows(feed);
    return 0;
  }
  if (feed->streamRow > start) {
    if (int rc = rewindStream(feed)) return rc;
  }
  while (feed->streamRow < start && readStreamRow(feed, feed->cache)) {
  }
  feed->firstRow = start;
  feed->lastRow = start - 1;
  appendStreamRows(feed);
  return 0;
}

// The whole image from the stream into the feed's temporary file, padded
// with zero rows where the stream ends early. The file's name goes as soon
// as it is open: nothing is left behind however the process ends.
int copyImageToFile(PicDataFeed* feed) {
  if (trvTempName(feed->tempPath, sizeof feed->tempPath) != 0 ||
      (feed->tempFile = trvOpen(feed->tempPath, O_RDWR | O_TRUNC)) < 0)
    return trvSetError(kErrOpenFailed, "reverseFillImageCache: '%s'", feed->tempPath);
  trvRemove(feed->tempPath);
  if (feed->streamRow > 0) {
    if (int rc = rewindStream(feed)) return rc;
  }
  uint8_t* row = feed->cache;  // the cache holds at least one row
  for (int32_t y = 0; y < feed->imageHeight; ++y) {
    if (!readStreamRow(feed, row)) std::memset(row, 0, rowBytes(feed));
    if (write(feed->tempFile, row, rowBytes(feed)) != static_cast<ssize_t>(rowBytes(feed)))
      return trvSetError(kErrWriteFailed, "reverseFillImageCache: '%s': %s", feed->tempPath, std::strerror(errno));
  }
  return 0;
}

}  // namespace

int imageFeedCacheCreate(PicDataFeed* feed) {
  if (feed->outWidth <= 0 || feed->outHeight <= 0 || feed->sourceRowBytes <= 0)
    return trvSetError(kErrOutOfRange, "imageFeedCacheCreate");
  feed->yScale = static_cast<double>(feed->imageHeight) / feed->outHeight;
  feed->xScale = static_cast<float>(feed->imageWidth) / static_cast<float>(feed->outWidth);
  feed->outRowBytes =
      static_cast<int32_t>((int64_t{feed->bitsPerComponent} * feed->components * feed->outWidth + 7) / 8);
  feed->cached = 1;
  // Samples in memory are read in place: the cache serves the stream only.
  if (feed->memory) return 0;
  std::size_t whole = rowBytes(feed) * static_cast<std::size_t>(feed->imageHeight);
  std::size_t budget = std::max(std::min(kFeedCacheBudget, whole), rowBytes(feed));
  for (; budget >= rowBytes(feed); budget /= 2) {
    feed->cache = static_cast<uint8_t*>(std::malloc(budget));
    if (feed->cache) break;
  }
  if (!feed->cache) {
    feed->cached = 0;
    return trvSetError(kErrOutOfMemory, "Cannot scale image");
  }
  feed->cacheRows = static_cast<int32_t>(budget / rowBytes(feed));
  feed->firstRow = feed->lastRow = -1;
  return 0;
}

int imageFeedEnlargeCache(PicDataFeed* feed, int32_t rows) {
  if (rows <= feed->cacheRows) return 0;
  auto* cache = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(rows) * rowBytes(feed), "imageFeedEnlargeCache"));
  if (!cache) return trvGetError();
  std::memcpy(cache, feed->cache, static_cast<std::size_t>(feed->cacheRows) * rowBytes(feed));
  std::free(feed->cache);
  feed->cache = cache;
  feed->cacheRows = rows;
  return 0;
}

int imageFeedFillCache(PicDataFeed* feed, int32_t start, int32_t end) {
  if (feed->memory) return 0;
  start = std::clamp(start, 0, feed->imageHeight - 1);
  end = std::clamp(end, start, feed->imageHeight - 1);
  if (feed->flags & kFeedBottomFirst) return reverseFillImageCache(feed, start, end);
  if (feed->firstRow >= 0 && start >= feed->firstRow && end <= feed->lastRow) return 0;
  if (end - start + 1 > feed->cacheRows) {
    if (int rc = imageFeedEnlargeCache(feed, end - start + 5)) return rc;
  }
  return fillForward(feed, start);
}

int reverseFillImageCache(PicDataFeed* feed, int32_t start, int32_t end) {
  if (feed->tempFile < 0) {
    if (int rc = copyImageToFile(feed)) return rc;
    feed->firstRow = feed->lastRow = -1;
  }
  end = std::min(end, feed->imageHeight - 1);
  if (feed->firstRow >= 0 && start >= feed->firstRow && end <= feed->lastRow) return 0;
  if (end - start + 1 > feed->cacheRows) {
    if (int rc = imageFeedEnlargeCache(feed, end - start + 5)) return rc;
  }
  for (int32_t i = start; i <= end; ++i) {
    // Row i counted from the bottom is source row H - 1 - i.
    off_t position = static_cast<off_t>(feed->imageHeight - 1 - i) * static_cast<off_t>(rowBytes(feed));
    if (pread(feed->tempFile, cacheRow(feed, i - start), rowBytes(feed), position) != static_cast<ssize_t>(rowBytes(feed)))
      return trvSetError(kErrReadFailed, "reverseFillImageCache: '%s'", feed->tempPath);
  }
  feed->firstRow = start;
  feed->lastRow = end;
  return 0;
}

const uint8_t* imageFeedSourceRow(const PicDataFeed* feed, int32_t row) {
  if (row < 0 || row >= feed->imageHeight) return feed->zeroRow;
  if (feed->memory) {
    int32_t actual = feed->flags & kFeedBottomFirst ? feed->imageHeight - 1 - row : row;
    std::size_t offset = static_cast<std::size_t>(actual) * rowBytes(feed);
    if (offset + rowBytes(feed) > feed->memoryLength) return feed->zeroRow;
    return feed->memory + offset;
  }
  if (feed->firstRow < 0 || row < feed->firstRow || row > feed->lastRow) return feed->zeroRow;
  return feed->cache + static_cast<std::size_t>(row - feed->firstRow) * rowBytes(feed);
}
