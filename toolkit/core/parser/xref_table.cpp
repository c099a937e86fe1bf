// One classic cross-reference table: "xref", then subsections of a header
// line (first number, count) and one line per entry (offset, generation, n/f).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref_internal.h"

namespace {

// Reads the fields of a line the way "%ld %ld %ld %d %c" does: numbers after
// optional white space, then one character; stops at the first that fails.
class FieldReader {
 public:
  explicit FieldReader(const char* line) : at_(line) {}

  bool number(long* value, long low, long high) {
    skipWhite();
    const char* at = at_;
    bool negative = *at == '-';
    if (*at == '+' || *at == '-') ++at;
    const char* digits = at;
    while (*at >= '0' && *at <= '9') ++at;
    long parsed = 0;
    if (at == digits || std::from_chars(digits, at, parsed).ec != std::errc()) return false;
    if (negative) parsed = -parsed;
    if (parsed < low || parsed > high) return false;
    *value = parsed;
    at_ = at;
    return true;
  }

  bool character(char* value) {
    skipWhite();
    if (*at_ == '\0') return false;
    *value = *at_++;
    return true;
  }

 private:
  void skipWhite() {
    while (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\v' || *at_ == '\f' || *at_ == '\r') ++at_;
  }
  const char* at_;
};

constexpr long kLongMax = std::numeric_limits<long>::max();
constexpr long kLongMin = std::numeric_limits<long>::min();
constexpr long kIntMax = std::numeric_limits<int>::max();
constexpr long kIntMin = std::numeric_limits<int>::min();
constexpr long kGenerationMax = 65535;

// Offset, generation and type of an entry; the fields read (3 when whole).
int readEntry(FieldReader& fields, XrefTableRow* entry) {
  if (!fields.number(&entry->offset, kLongMin, kLongMax)) return 0;
  if (!fields.number(&entry->generation, kIntMin, kIntMax)) return 1;
  return fields.character(&entry->type) ? 3 : 2;
}

// The line reader gives the empty text only at the end of the file.
const char* nextLine(FPFeed* feed) {
  const char* line = fpFeedReadLine(feed);
  return line && *line ? line : nullptr;
}

enum class Subsection { kRead, kTrailer, kDamaged };

// One subsection header and its entries; kTrailer when a trailer line ends
// the table, kDamaged when the header or a row cannot be read or the file
// ends inside the table (the rows before stay).
int readSubsection(FPFeed* feed, FPXref* xref, const char* header, Subsection* outcome) {
  FieldReader fields(header);
  long first = 0;
  long count = 0;
  if (!fields.number(&first, kLongMin, kLongMax) || !fields.number(&count, kLongMin, kLongMax)) {
    *outcome = Subsection::kDamaged;
    return 0;
  }
  *outcome = Subsection::kRead;
  long j = 0;
  XrefTableRow entry;
  // Some writers put the first entry on the header line.
  if (readEntry(fields, &entry) == 3) {
    if (int rc = xrefAddTableEntry(xref, first, entry)) return rc;
    j = 1;
  }
  for (; j < count; ++j) {
    const char* line = nextLine(feed);
    if (!line) {
      *outcome = Subsection::kDamaged;
      return 0;
    }
    FieldReader entryFields(line);
    if (readEntry(entryFields, &entry) != 3) {
      *outcome = xrefStartsWith(line, "trailer") ? Subsection::kTrailer : Subsection::kDamaged;
      return 0;
    }
    if (first <= kMaxObjectNumber) {
      if (int rc = xrefAddTableEntry(xref, first + j, entry)) return rc;
    }
  }
  return 0;
}

// A table that does not read to its end: the directory is rebuilt from the
// object headers of the file, as other readers do.
int rebuildDamaged(FPDoc* doc, long offset) {
  fpDocNoteRepair(doc, "The cross-reference table at %ld does not read: the directory is rebuilt", offset);
  return rescanDamagedFile(doc);
}

}  // namespace

int xrefAddTableEntry(FPXref* xref, long number, const XrefTableRow& row) {
  if (number < 0 || number > kMaxObjectNumber) return 0;
  auto objectNumber = static_cast<int32_t>(number);
  if (xrefFindSorted(xref, objectNumber)) return 0;
  uint8_t inUse = row.type == 'n' ? 1 : 0;
  // Writers put 65536 and more on free entries that must never be reused.
  auto generation = static_cast<uint16_t>(std::clamp(row.generation, 0L, kGenerationMax));
  return xrefAppend(xref, objectNumber, generation, inUse, row.offset);
}

int readXrefTable(FPDoc* doc, long offset) {
  FPFeed* feed = doc->fileFeed;
  if (int rc = fpFeedSeekFrom(feed, doc->headerOffset + offset)) return rc;
  const char* line = fpFeedReadLine(feed);
  if (!line || !xrefStartsWith(line, "xref")) return rescanDamagedFile(doc);
  // Some writers put the first subsection header on the keyword's line; read
  // as a table line, the entries would shift by one.
  line += 4;
  while (*line == ' ' || *line == '\t') ++line;
  for (;;) {
    if (!*line) line = nextLine(feed);
    if (!line) return rebuildDamaged(doc, offset);
    if (xrefStartsWith(line, "trailer")) return 0;
    Subsection outcome;
    if (int rc = readSubsection(feed, doc->xref, line, &outcome)) return rc;
    if (outcome == Subsection::kDamaged) return rebuildDamaged(doc, offset);
    if (outcome == Subsection::kTrailer) return 0;
    line = "";
  }
}
