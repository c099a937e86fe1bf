// Checking a stream's /Length against the "endstream" keyword after its data,
// and finding the keyword when the length is wrong.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream.h"
#include "core/base/trace.h"

namespace {

constexpr char kEndstream[] = "endstream";
constexpr int kEndstreamLength = sizeof kEndstream - 1;

// 1 when "endstream" follows `offset` after white space, else 0; -1 with the
// error status set when the feed cannot be positioned there.
int endstreamAt(FPFeed* file, long offset) {
  if (fpFeedSeekFrom(file, offset)) return -1;
  int c = fpFeedGetc(file);
  while (c >= 0 && c <= 32) c = fpFeedGetc(file);
  if (c == 'e') fpFeedUngetc(file, c);
  char word[kEndstreamLength];
  for (char& w : word) {
    c = fpFeedGetc(file);
    if (c < 0) return 0;
    w = static_cast<char>(c);
  }
  return std::memcmp(word, kEndstream, kEndstreamLength) == 0;
}

// The size of the file under the feed, or -1 with the error set.
long fileSizeOf(FPFeed* file, long dataOffset) {
  if (fpFeedSeekFrom(file, dataOffset) != 0) return -1;
  if (fpFeedSeek(file, 0, SEEK_END) < 0) {
    trvSetError(kErrReadFailed, "Cannot find the end of the file");
    return -1;
  }
  return fpFeedTell(file);
}

// "endstream" and nothing but white space after it (some writers leave
// spaces after the keyword).
bool isEndstreamLine(const char* line) {
  if (std::strncmp(line, kEndstream, kEndstreamLength) != 0) return false;
  return line[kEndstreamLength + std::strspn(line + kEndstreamLength, " \t\f")] == '\0';
}

// Reads the lines after `dataOffset` up to one that holds only "endstream"
// and sets `*length` to run from the offset to the end of that line. Every
// line read consumes input, so the search ends at the end of the file.
int findEndstreamLine(FPFeed* file, long dataOffset, long fileSize, long* length) {
  if (int rc = fpFeedSeekFrom(file, dataOffset)) return rc;
  while (const char* line = fpFeedReadLine(file)) {
    if (!isEndstreamLine(line)) continue;
    *length = (fpFeedEof(file) ? fileSize : fpFeedTell(file)) - dataOffset;
    return 0;
  }
  return trvSetError(kErrSyntax, "Missing 'endstream' in document");
}

}  // namespace

int fpStreamCheckLength(FPFeed* fileFeed, long dataOffset, FPStream* stream) {
  long end;
  const bool overflows = __builtin_add_overflow(dataOffset, stream->length, &end);
  if (stream->length >= 0 && !overflows) {
    int found = endstreamAt(fileFeed, end);
    if (found < 0) return trvGetError();
    if (found) return 0;
  }
  trvTrace("Missing 'endstream'. Trying to locate manualy\n");
  // A file that ends right after the keyword closes its feed, whose position
  // then reads as its start: the file's size stands in for it.
  const long fileSize = fileSizeOf(fileFeed, dataOffset);
  if (fileSize < 0) return trvGetError();
  long length = 0;
  if (int rc = findEndstreamLine(fileFeed, dataOffset, fileSize, &length)) {
    // Data said to run up to or past the end of a file cut short (no room
    // left for the keyword) is the rest of the file.
    if (rc != kErrSyntax || stream->length < 0 || dataOffset > fileSize) return rc;
    if (!overflows && end <= fileSize - kEndstreamLength) return rc;
    trvClearError();
    length = std::min(stream->length, fileSize - dataOffset);
  }
  trvTrace("Actual stream len is %ld, stream said %ld\n", length, stream->length);
  stream->length = length;
  return 0;
}
