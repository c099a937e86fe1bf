/*
 * Writes an optional prefix, a feed's bytes and an optional suffix to one file. The helpers set
 * the error status themselves and return its code, so dumpDataFeed goes on to the next part only
 * while that code is still 0.
 */
#include "core/filters/feed_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/scoped_free.h"

namespace {

constexpr long kBufferSize = 65536;

int writeFailed(const char* path, int failure) {
  return trvSetError(kErrWriteFailed, "'%s', '%s'", path, std::strerror(failure));
}

int writeAll(FILE* file, const void* bytes, std::size_t length, const char* path) {
  if (length && std::fwrite(bytes, 1, length, file) != length) return writeFailed(path, errno);
  return 0;
}

int writeFeed(FILE* file, FPFeed* feed, const char* path) {
  ScopedFree<char> buffer(static_cast<char*>(trvMalloc(kBufferSize, "dumpDataFeed")));
  if (!buffer) return trvGetError();
  long total = 0;
  for (long got; (got = fpFeedRead(feed, buffer.get(), kBufferSize)) > 0;) {
    total += got;
    // Checked before the write: 4,096 full reads of 65,536 bytes reach the limit exactly and pass,
    // and one byte more fails without being written. Prefix and suffix do not count.
    if (total > kMaxDumpedFeedBytes)
      return trvSetError(kErrLimitCheck, "Feed longer than %ld bytes", kMaxDumpedFeedBytes);
    if (int rc = writeAll(file, buffer.get(), static_cast<std::size_t>(got), path)) return rc;
  }
  return 0;
}

}  // namespace

int dumpDataFeed(const void* prefix, std::size_t prefixLength, FPFeed* feed, const void* suffix,
                 std::size_t suffixLength, const char* path) {
  FILE* file = trvFopen(path, "wb");
  if (!file) return trvGetError();
  int rc = prefix ? writeAll(file, prefix, prefixLength, path) : 0;
  if (rc == 0 && feed) rc = writeFeed(file, feed, path);
  if (rc == 0 && suffix) rc = writeAll(file, suffix, suffixLength, path);
  // Buffered bytes may be written only at the close, so its failure counts as a write error,
  // unless an earlier code is already held.
  if (trvFclose(file) != 0 && rc == 0) rc = writeFailed(path, errno);
  if (rc != 0) std::remove(path);
  return rc;
}
