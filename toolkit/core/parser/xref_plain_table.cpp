// A classic cross-reference table in the layout most writers give it, read
// a block of the file at a time rather than a line at a time: a table of a
// thousand pages has tens of thousands of rows, and it is read twice (for
// its trailer, then for its rows).
#include <algorithm>
#include <cstring>

#include "core/filters/feed.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"

namespace {

constexpr long kRowSize = 20;
// A subsection header of two numbers needs far less; a longer line is left
// to the line reader, which cuts long lines into pieces.
constexpr long kHeaderMax = 64;
constexpr long kBlockSize = 16384;
constexpr char kTrailerKeyword[] = "trailer";
constexpr long kTrailerLength = sizeof kTrailerKeyword - 1;

// The white space the line reader skips between lines.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The file's bytes from an absolute position, read a block at a time.
class TableBytes {
 public:
  TableBytes(FPFeed* feed, long position) : feed_(feed), position_(position) {
    readable_ = fpFeedSeekFrom(feed, position) == 0;
  }

  // How many of the next `wanted` bytes are at `at()`: fewer only where the
  // file ends or cannot be read.
  long fill(long wanted) {
    if (end_ - at_ >= wanted || !readable_) return std::min(wanted, end_ - at_);
    std::memmove(buffer_, buffer_ + at_, static_cast<std::size_t>(end_ - at_));
    end_ -= at_;
    at_ = 0;
    while (end_ < wanted) {
      const long read = fpFeedRead(feed_, buffer_ + end_, kBlockSize - end_);
      if (read <= 0) {
        readable_ = false;
        break;
      }
      end_ += read;
    }
    return std::min(wanted, end_);
  }

  const char* at() const { return buffer_ + at_; }
  long position() const { return position_; }
  void skip(long count) {
    at_ += count;
    position_ += count;
  }

  // Steps over white space; false when the file ends first.
  bool skipBlanks() {
    while (fill(1) == 1) {
      if (!isBlank(*at())) return true;
      skip(1);
    }
    return false;
  }

  bool startsWith(const char* text, long length) { return fill(length) == length && std::memcmp(at(), text, length) == 0; }

 private:
  FPFeed* feed_;
  long position_;
  bool readable_ = false;
  long at_ = 0;
  long end_ = 0;
  char buffer_[kBlockSize];
};

// Digits at `*at` (at most 18, so that any fits a long) up to `end`.
bool readNumber(const char** at, const char* end, long* value) {
  const char* start = *at;
  long parsed = 0;
  while (*at < end && isDigit(**at) && *at - start < 18) parsed = parsed * 10 + (*(*at)++ - '0');
  *value = parsed;
  return *at > start && (*at == end || !isDigit(**at));
}

// Spaces and tabs, then a line end, which is stepped over.
bool lineEnds(const char** at, const char* end) {
  while (*at < end && (**at == ' ' || **at == '\t')) ++*at;
  if (*at == end || !isLineEnd(**at)) return false;
  ++*at;
  return true;
}

// "xref" with nothing after it on its line.
bool keywordLine(TableBytes& bytes) {
  if (!bytes.skipBlanks() || !bytes.startsWith("xref", 4)) return false;
  bytes.skip(4);
  const long length = bytes.fill(kHeaderMax);
  const char* at = bytes.at();
  if (!lineEnds(&at, at + length)) return false;
  bytes.skip(at - bytes.at());
  return true;
}

// A subsection header alone on its line: first number, single spaces, count.
bool headerLine(TableBytes& bytes, XrefPlainRun* run) {
  const long length = bytes.fill(kHeaderMax);
  const char* at = bytes.at();
  const char* end = at + length;
  if (!readNumber(&at, end, &run->first) || at == end || *at != ' ') return false;
  while (at < end && *at == ' ') ++at;
  if (!readNumber(&at, end, &run->count) || !lineEnds(&at, end)) return false;
  bytes.skip(at - bytes.at());
  return true;
}

// The value of `count` digits at `text`; `*bad` is set when one is not a digit.
long digits(const char* text, int count, bool* bad) {
  long value = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    *bad |= digit > 9;
    value = value * 10 + digit;
  }
  return value;
}

// A row of exactly 20 bytes: ten digits of offset, a space, five digits of
// generation, a space, n or f, and a two-byte line end (space CR, space LF
// or CR LF). Read without a branch per byte: a table holds a row per object.
bool plainRow(const char* row, XrefTableRow* entry) {
  bool bad = false;
  entry->offset = digits(row, 10, &bad);
  entry->generation = digits(row + 11, 5, &bad);
  entry->type = row[17];
  bad |= (row[10] != ' ') | (row[16] != ' ') | ((row[17] != 'n') & (row[17] != 'f'));
  const bool ends = (row[18] == ' ' && isLineEnd(row[19])) || (row[18] == '\r' && row[19] == '\n');
  return !bad && ends;
}

// Steps over `count` plain rows.
bool plainRows(TableBytes& bytes, long count) {
  XrefTableRow entry;
  for (long j = 0; j < count; ++j, bytes.skip(kRowSize))
    if (bytes.fill(kRowSize) < kRowSize || !plainRow(bytes.at(), &entry)) return false;
  return true;
}

}  // namespace

bool xrefScanPlainTable(FPFeed* feed, long position, XrefPlainTable* table) {
  table->runs.clear();
  TableBytes bytes(feed, position);
  if (!keywordLine(bytes)) return false;
  for (;;) {
    if (!bytes.skipBlanks()) return false;
    if (bytes.startsWith(kTrailerKeyword, kTrailerLength)) {
      table->trailerAt = bytes.position();
      return true;
    }
    XrefPlainRun run;
    if (!headerLine(bytes, &run) || !bytes.skipBlanks()) return false;
    run.rowsAt = bytes.position();
    if (!plainRows(bytes, run.count)) return false;
    table->runs.push_back(run);
  }
}

int xrefSeekPlainTrailer(FPFeed* feed, const XrefPlainTable& table) {
  return fpFeedSeekFrom(feed, table.trailerAt + kTrailerLength);
}

int xrefReadPlainTable(FPDoc* doc, long offset, const XrefPlainTable& table) {
  FPXref* xref = doc->xref;
  const int32_t before = xref->count;
  XrefTableRow entry;
  for (const XrefPlainRun& run : table.runs) {
    TableBytes bytes(doc->fileFeed, run.rowsAt);
    for (long j = 0; j < run.count; ++j, bytes.skip(kRowSize)) {
      // The file changed since the scan: read it as the line reader reads it.
      if (bytes.fill(kRowSize) < kRowSize || !plainRow(bytes.at(), &entry)) {
        xref->count = before;
        return readXrefTable(doc, offset);
      }
      if (run.first > kMaxObjectNumber) continue;
      if (int rc = xrefAddTableEntry(xref, run.first + j, entry)) return rc;
    }
  }
  return 0;
}
