// Finding the keywords near the end of the file: the last startxref, and a
// trailer when a section's own is missing.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/xref_internal.h"

namespace {

constexpr long kStartxrefWindow = 512;
constexpr long kTrailerTail = 1024;
// How much of an object a cross-reference stream's dictionary is looked for in.
constexpr long kStreamHead = 4096;
constexpr char kStartxref[] = "startxref";
constexpr long kStartxrefLength = sizeof kStartxref - 1;

// Control characters as the C locale classifies them, whatever the locale.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isRegular(char c) { return !isWhite(c) && !std::strchr("()<>[]{}/%", c) && c != '\0'; }

// Up to `count` bytes from absolute `offset`; the count read (0 on failure).
long readAt(FPFeed* feed, long offset, char* buffer, long count) {
  if (fpFeedSeekFrom(feed, offset) != 0) return 0;
  long got = fpFeedRead(feed, buffer, count);
  return got < 0 ? 0 : got;
}

// The signed decimal number after white space at absolute `offset`; 0 when
// there is none.
long numberAt(FPFeed* feed, long offset) {
  char text[40];
  long got = readAt(feed, offset, text, sizeof text);
  const char* at = text;
  const char* end = text + got;
  while (at < end && isWhite(*at)) ++at;
  if (at < end && *at == '+') ++at;
  long value = 0;
  std::from_chars(at, end, value);
  return value;
}

}  // namespace

long xrefFileLength(FPFeed* feed) {
  if (fpFeedSeekFrom(feed, 0) != 0 || fpFeedSeek(feed, 0, SEEK_END) < 0) return 0;
  return fpFeedTell(feed);
}

int xrefStartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

long findStartxref(FPFeed* feed, long* keyword) {
  long length = xrefFileLength(feed);
  long window = length < kStartxrefWindow ? length : kStartxrefWindow;
  char buffer[kStartxrefWindow];
  // Windows step back by half their size, so a keyword cut by one edge lies
  // whole in the next window.
  for (long start = length - (window - 1); start >= 0; start -= window / 2) {
    long got = readAt(feed, start, buffer, window - 1);
    if (got < 4) return 0;
    for (long i = got - 1; i >= 0; --i) {
      if (!isControl(static_cast<unsigned char>(buffer[i])) || i + 1 + kStartxrefLength > got) continue;
      if (std::memcmp(buffer + i + 1, kStartxref, kStartxrefLength) != 0) continue;
      *keyword = start + i + 1;
      return numberAt(feed, start + i + 1 + kStartxrefLength + 1);
    }
    if (window / 2 == 0) return 0;
  }
  return 0;
}

int xrefObjectsFollow(FPFeed* feed, long position) {
  if (fpFeedSeekFrom(feed, position) != 0) return 0;
  int32_t number = 0;
  uint16_t generation = 0;
  // Every line read moves on, so the search ends at the end of the file.
  while (const char* line = fpFeedReadLine(feed))
    if (parseObjHeader(line, &number, &generation)) return 1;
  trvClearError();
  return 0;
}

int findTrailerAtEnd(FPFeed* feed) {
  long length = xrefFileLength(feed);
  long start = length > kTrailerTail ? length - kTrailerTail : 0;
  auto* tail = static_cast<char*>(trvMalloc(kTrailerTail, "tralier buff"));
  if (!tail) return kErrOutOfMemory;
  long got = readAt(feed, start, tail, kTrailerTail);
  long searched = got < kTrailerTail - 1 ? got : kTrailerTail - 1;
  const void* found = memmem(tail, static_cast<std::size_t>(searched), "trailer", 7);
  long at = found ? start + (static_cast<const char*>(found) - tail) : -1;
  std::free(tail);
  if (at < 0) return trvSetError(kErrUnexpectedFormat, "Bad trailer section");
  return fpFeedSeekFrom(feed, at);
}

bool xrefStreamAt(FPFeed* feed, long offset) {
  char head[kStreamHead];
  const std::string_view text(head, static_cast<std::size_t>(readAt(feed, offset, head, kStreamHead)));
  const std::size_t start = text.find_first_not_of(" \t\r\n\f");
  if (start == std::string_view::npos || text[start] < '0' || text[start] > '9') return false;
  // The object's dictionary: what comes before its data.
  const std::string_view dictionary = text.substr(0, text.find("stream"));
  constexpr std::string_view kType = "/XRef";
  for (std::size_t at = dictionary.find(kType); at != std::string_view::npos; at = dictionary.find(kType, at + 1)) {
    const std::size_t after = at + kType.size();
    if (after == dictionary.size() || !isRegular(dictionary[after])) return true;
  }
  return false;
}
