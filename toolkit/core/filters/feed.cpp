/*
 * Implements the operations shared by all feed kinds: each handles the state in the common head
 * and leaves the rest to the kind's callback table. The end test looks at the pushed-back
 * character, the end flag and the window before it asks the kind. Chain operations follow the
 * upstream links, resetting from the source upwards but freeing from the top down. The line reader
 * is built on single-byte reads and keeps its text in the feed.
 */
#include "core/filters/feed.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"

namespace {

// The standard isspace of the C locale, whatever locale the program runs in.
bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isLineEnd(int c) { return c < 0 || c == 0 || c == '\n' || c == '\r'; }

void freeOne(FPFeed* feed) {
  if (feed->procs && feed->procs->free)
    feed->procs->free(feed);
  else
    std::free(feed);
}

// The shared state is cleared before the callback runs, because a kind whose reset fails may set
// atEnd again, as the fax feed does.
int resetOne(FPFeed* feed) {
  feed->hasPushBack = 0;
  feed->atEnd = 0;
  feed->position = 0;
  fpFeedWindowClear(feed);
  return feed->procs->reset ? feed->procs->reset(feed) : 0;
}

// Reads one line's characters into the line buffer, skipping its leading
// blanks (line ends among them included); returns the characters stored.
int readLineCharacters(FPFeed* feed) {
  int c = fpFeedGetc(feed);
  while (c > 0 && isBlank(c)) c = fpFeedGetc(feed);
  int length = 0;
  while (!isLineEnd(c)) {
    feed->line[length++] = static_cast<char>(c);
    // Stops before fetching another byte, so with a size of 512 a 600-character line gives 511
    // characters now and the other 89 on the next call.
    if (length == kFeedLineSize - 1) break;
    c = fpFeedGetc(feed);
  }
  feed->line[length] = '\0';
  return length;
}

}  // namespace

int fpFeedGetcFromKind(FPFeed* feed) { return feed->procs->getc ? feed->procs->getc(feed) : -1; }

void fpFeedUngetc(FPFeed* feed, int c) {
  if (c < 0) return;
  feed->hasPushBack = 1;
  feed->pushBack = static_cast<uint8_t>(c);
}

long fpFeedRead(FPFeed* feed, void* buffer, long count) {
  if (feed->atEnd) return -1;
  if (count <= 0) return 0;
  if (feed->procs->read) return feed->procs->read(feed, buffer, count);
  return feed->procs->getc ? fpFeedReadByBytes(feed, buffer, count, -1) : -1;
}

int fpFeedEof(FPFeed* feed) {
  if (!feed) return 1;
  if (feed->hasPushBack) return 0;
  if (feed->atEnd) return 1;
  if (feed->next != feed->end) return 0;
  return feed->procs->atEnd ? feed->procs->atEnd(feed) : 0;
}

int fpFeedSeek(FPFeed* feed, long offset, int origin) {
  feed->hasPushBack = 0;
  return feed->procs->seek ? feed->procs->seek(feed, offset, origin) : 1;
}

long fpFeedTell(FPFeed* feed) {
  long position = feed->procs->tell ? feed->procs->tell(feed) : feed->position;
  // With one character pushed back at position 10, the next byte to be read is number 9.
  return position - (feed->hasPushBack ? 1 : 0);
}

int fpFeedSeekFrom(FPFeed* feed, long offset) {
  if (fpFeedEof(feed)) {
    if (int rc = fpFeedReset(feed)) return rc;
  }
  return fpFeedSeek(feed, offset, SEEK_SET) < 0 ? trvSetError(kErrReadFailed, "Seek to %ld refused", offset) : 0;
}

void fpFeedClose(FPFeed* feed) {
  if (feed->procs->close) feed->procs->close(feed);
  feed->atEnd = 1;
  // The kind's close may have freed the buffer that the window points into.
  fpFeedWindowClear(feed);
}

int fpFeedReset(FPFeed* feed) { return fpFeedResetChain(feed, nullptr); }

int fpFeedResetChain(FPFeed* feed, FPFeed* stop) {
  std::vector<FPFeed*> chain;
  for (FPFeed* f = feed; f && f != stop; f = f->upstream) chain.push_back(f);
  // Upstreams go first because a filter's reset may already read from below, as the JPEG feed does
  // for its header. A failure leaves the feeds above it untouched.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    int code = resetOne(*it);
    if (code) return code;
  }
  return 0;
}

char* fpFeedReadLine(FPFeed* feed) {
  if (fpFeedEof(feed)) return nullptr;
  // Line ends are skipped as blanks, so an empty result before the end comes from a zero byte: for
  // LF, 0, "AB" the second pass returns "AB".
  while (readLineCharacters(feed) == 0 && !fpFeedEof(feed)) {
  }
  return feed->line;
}

int fpFeedSeekLineText(FPFeed* feed, long lineStart) {
  if (int rc = fpFeedSeekFrom(feed, lineStart)) return rc;
  // Zero bytes are skipped along with blanks, matching the empty lines that fpFeedReadLine passes
  // over.
  int c = fpFeedGetc(feed);
  while (c == 0 || isBlank(c)) c = fpFeedGetc(feed);
  fpFeedUngetc(feed, c);
  return 0;
}

void fpFeedSetInline(FPFeed* feed, int flag) { feed->isInline = flag ? 1 : 0; }

int fpFeedSameSource(FPFeed* a, FPFeed* b) {
  if (a == b) return 1;
  const char* pathA = a ? fpFileFeedPath(a) : nullptr;
  const char* pathB = b ? fpFileFeedPath(b) : nullptr;
  return pathA && pathB && std::strcmp(pathA, pathB) == 0;
}

void fpFeedFree(FPFeed* feed) {
  while (feed) {
    // Fetched first, since freeOne releases the record that holds the link.
    FPFeed* upstream = feed->upstream;
    freeOne(feed);
    feed = upstream;
  }
}

FPFeed* fpFeedOpenKind(int kind, const char* path, long start, long limit) {
  if (kind == kFeedFile) return fpFileFeedCreate(path, start, limit);
  trvSetError(kErrInvalidArgument, "Feed kind %d cannot be opened from a path", kind);
  return nullptr;
}
