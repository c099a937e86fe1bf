// The file feed: a window of a few KB over a shared open file, read with
// pread so that feeds over the same file never disturb each other's position.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/feed_kind_internal.h"
#include "core/security/rc4.h"
#include "core/filters/shared_file_internal.h"
#include "core/filters/stream_record.h"

namespace {

// Large enough that the scanner rarely leaves the window, small enough for
// the many stream feeds that are open at once while a page is read.
constexpr long kBufferSize = 4096;

struct FileFeed {
  FPFeed head;
  FPSharedFile* file;
  uint8_t* buffer;  // kBufferSize bytes while open; the window lies in it
  long offset;      // file offset just past the bytes fetched
  long fetched;     // bytes fetched since the reset, the window's included
  uint8_t isOpen;
  uint8_t deleteOnFree;
  uint8_t decipher;
  RC4State rc4;        // working state, just past the bytes fetched
  RC4State rc4Saved;   // the state every reset restores
  RC4State rc4AtFill;  // the state before the window's bytes were deciphered
};

FileFeed* fileOf(FPFeed* feed) { return fpFeedRecord<FileFeed>(feed); }

void fileClose(FPFeed* feed) {
  FileFeed* ff = fileOf(feed);
  if (ff->isOpen) fpSharedFileClose(ff->file);
  ff->isOpen = 0;
  std::free(ff->buffer);
  ff->buffer = nullptr;
  fpFeedWindowClear(feed);
  feed->atEnd = 1;
}

// Bytes that may still be fetched before the limit.
long allowance(const FileFeed* ff, long wanted) {
  if (ff->head.limit < 0) return wanted;
  return std::min(wanted, ff->head.limit - ff->fetched);
}

// Fetches `count` bytes at the current offset into `out`, deciphering them;
// closes the feed at the end of the file or on a read error.
long fetch(FileFeed* ff, uint8_t* out, long count) {
  long n = fpSharedFileRead(ff->file, ff->offset, out, count);
  if (n <= 0) {
    fileClose(&ff->head);
    return 0;
  }
  if (ff->decipher) rc4Crypt(&ff->rc4, out, out, n);
  ff->offset += n;
  ff->fetched += n;
  return n;
}

int fileFill(FPFeed* feed) {
  FileFeed* ff = fileOf(feed);
  if (!ff->isOpen) return 0;
  long wanted = allowance(ff, kBufferSize);
  if (wanted <= 0) {
    fileClose(feed);
    return 0;
  }
  ff->rc4AtFill = ff->rc4;
  long n = fetch(ff, ff->buffer, wanted);
  if (n == 0) return 0;
  fpFeedWindowSet(feed, ff->buffer, n);
  return 1;
}

// Forgets the bytes of the window not yet delivered, as if never fetched;
// the cipher goes back to where the delivered bytes left it.
void dropWindow(FileFeed* ff) {
  FPFeed* feed = &ff->head;
  long left = fpFeedWindowLeft(feed);
  if (left > 0) {
    if (ff->decipher) {
      ff->rc4 = ff->rc4AtFill;
      uint8_t scratch[256] = {};
      for (long done = 0, used = feed->next - ff->buffer; done < used; done += 256) {
        long n = std::min(256L, used - done);
        rc4Crypt(&ff->rc4, scratch, scratch, n);
      }
    }
    ff->offset -= left;
    ff->fetched -= left;
  }
  fpFeedWindowClear(feed);
}

int fileGetc(FPFeed* feed) { return fpFeedWindowGetc(feed, fileFill); }

long fileRead(FPFeed* feed, void* buffer, long count) {
  FileFeed* ff = fileOf(feed);
  if (!ff->isOpen) return -1;
  auto* out = static_cast<uint8_t*>(buffer);
  long total = std::min(count, fpFeedWindowLeft(feed));
  std::copy(feed->next, feed->next + total, out);
  feed->next += total;
  // Large requests (a filter's input chunks) go straight into the caller's
  // buffer; small ones through the window.
  while (total < count && ff->isOpen) {
    long wanted = allowance(ff, count - total);
    if (wanted <= 0) {
      fileClose(feed);
    } else if (wanted >= kBufferSize) {
      long n = fetch(ff, out + total, wanted);
      total += n;
      if (n < wanted) fileClose(feed);
    } else if (fileFill(feed)) {
      long n = std::min(count - total, fpFeedWindowLeft(feed));
      std::copy(feed->next, feed->next + n, out + total);
      feed->next += n;
      total += n;
    }
  }
  if (ff->isOpen && allowance(ff, 1) == 0 && fpFeedWindowLeft(feed) == 0) fileClose(feed);
  return total;
}

int fileAtEnd(FPFeed* feed) {
  FileFeed* ff = fileOf(feed);
  return !ff->isOpen || allowance(ff, 1) <= 0 || ff->offset >= fpSharedFileSize(ff->file);
}

long fileTell(FPFeed* feed) {
  FileFeed* ff = fileOf(feed);
  return ff->isOpen ? ff->offset - fpFeedWindowLeft(feed) : feed->start;
}

int fileSeek(FPFeed* feed, long offset, int origin) {
  FileFeed* ff = fileOf(feed);
  if (!ff->isOpen) return 0;
  long base = origin == SEEK_CUR ? fileTell(feed) : origin == SEEK_END ? fpSharedFileSize(ff->file) : 0;
  long target;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
  dropWindow(ff);
  ff->offset = target;
  return 0;
}

int fileReset(FPFeed* feed) {
  FileFeed* ff = fileOf(feed);
  if (feed->limit == 0) {
    fileClose(feed);
    return 0;
  }
  if (!ff->isOpen) {
    uint8_t* buffer = static_cast<uint8_t*>(trvMalloc(kBufferSize, "File feed buffer"));
    if (!buffer) return kErrOutOfMemory;
    int code = fpSharedFileOpen(ff->file);
    if (code) {
      std::free(buffer);
      return code;
    }
    ff->buffer = buffer;
    ff->isOpen = 1;
  }
  ff->rc4 = ff->rc4Saved;
  ff->fetched = 0;
  ff->offset = feed->start;
  fpFeedWindowClear(feed);
  return 0;
}

void fileFree(FPFeed* feed) {
  FileFeed* ff = fileOf(feed);
  fileClose(feed);
  if (ff->deleteOnFree) ::unlink(fpSharedFilePath(ff->file));
  fpSharedFileRelease(ff->file);
  std::free(ff);
}

const FPFeedProcs kFileProcs = {.free = fileFree,
                                .atEnd = fileAtEnd,
                                .getc = fileGetc,
                                .read = fileRead,
                                .seek = fileSeek,
                                .tell = fileTell,
                                .reset = fileReset,
                                .close = fileClose};

// A closed file feed over `file`, taking over the caller's reference.
FPFeed* newFileFeed(FPSharedFile* file, long start, long limit) {
  FPFeed* feed = fpFeedAlloc(sizeof(FileFeed), "File feed", kFeedFile, &kFileProcs, nullptr, limit);
  if (!feed) {
    fpSharedFileRelease(file);
    return nullptr;
  }
  feed->start = start;
  fileOf(feed)->file = file;
  return feed;
}

FileFeed* asFileFeed(FPFeed* feed) {
  return feed && feed->kind == kFeedFile && feed->procs == &kFileProcs ? fileOf(feed) : nullptr;
}

int notAFileFeed() { return trvSetError(kErrInvalidArgument, "Not a file feed"); }

}  // namespace

FPFeed* fpFileFeedCreate(const char* path, long start, long limit) {
  if (!path) {
    trvSetError(kErrBadFilename, "No file name for a file feed");
    return nullptr;
  }
  FPSharedFile* file = fpSharedFileCreate(path);
  return file ? newFileFeed(file, start, limit) : nullptr;
}

FPFeed* fpFileFeedClone(FPFeed* fileFeed, long start, long limit) {
  FileFeed* source = asFileFeed(fileFeed);
  if (!source) {
    notAFileFeed();
    return nullptr;
  }
  fpSharedFileRetain(source->file);
  return newFileFeed(source->file, start, limit);
}

int fpFileFeedSetDecrypt(FPFeed* feed, int flag, const RC4State* stateOrNull) {
  FileFeed* ff = asFileFeed(feed);
  if (!ff) return notAFileFeed();
  ff->decipher = flag ? 1 : 0;
  if (stateOrNull) ff->rc4 = ff->rc4Saved = *stateOrNull;
  return 0;
}

int fpFileFeedHoldOpen(FPFeed* feed) {
  FileFeed* ff = asFileFeed(feed);
  return ff ? fpSharedFileHold(ff->file) : notAFileFeed();
}

int fpFileFeedGetDecrypt(FPFeed* feed) {
  FileFeed* ff = asFileFeed(feed);
  return ff ? ff->decipher : 0;
}

const char* fpFileFeedPath(FPFeed* feed) {
  FileFeed* ff = asFileFeed(feed);
  return ff ? fpSharedFilePath(ff->file) : nullptr;
}

void fpFeedSetTempFile(FPStream* stream) {
  if (FileFeed* ff = asFileFeed(stream ? fpStreamSourceFeed(stream) : nullptr)) ff->deleteOnFree = 1;
}
