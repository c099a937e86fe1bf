// Rebuilding the directory of a file whose table cannot be read: every line
// is read once and each "<number> <generation> obj" line becomes an entry;
// a later definition of a number replaces an earlier one, unless the
// document has loaded that number's object already.
#include <unordered_map>

#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"

namespace {

constexpr long kGenerationMax = 65535;

// Digits at `*at` up to `limit`, advancing past them; false when there are
// none or the value exceeds the limit.
bool readDecimal(const char** at, long limit, long* value) {
  const char* p = *at;
  long parsed = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    parsed = parsed * 10 + (*p - '0');
    if (parsed > limit) return false;
  }
  if (p == *at) return false;
  *at = p;
  *value = parsed;
  return true;
}

// "<number> <generation> obj" with single spaces, at the start of the line.
bool parseObjHeader(const char* line, int32_t* number, uint16_t* generation) {
  long objectNumber = 0;
  long objectGeneration = 0;
  if (!readDecimal(&line, kMaxObjectNumber, &objectNumber) || *line++ != ' ') return false;
  if (!readDecimal(&line, kGenerationMax, &objectGeneration) || *line++ != ' ') return false;
  if (!xrefStartsWith(line, "obj")) return false;
  *number = static_cast<int32_t>(objectNumber);
  *generation = static_cast<uint16_t>(objectGeneration);
  return true;
}

// Entries read so far count from the old header offset; the rescan's count
// from the start of the file.
void makeOffsetsAbsolute(FPDoc* doc) {
  FPXref* xref = doc->xref;
  for (int32_t i = 0; i < xref->count; ++i)
    if (xref->entries[i].inUse) xref->entries[i].offset += doc->headerOffset;
  doc->headerOffset = 0;
}

}  // namespace

int rescanDamagedFile(FPDoc* doc) {
  FPXref* xref = doc->xref;
  FPFeed* feed = doc->fileFeed;
  xrefSortSection(xref);
  makeOffsetsAbsolute(doc);
  std::unordered_map<int32_t, int32_t> indexOf;
  indexOf.reserve(static_cast<std::size_t>(xref->count));
  for (int32_t i = 0; i < xref->count; ++i) indexOf.emplace(xref->entries[i].number, i);

  if (int rc = fpFeedReset(feed)) return rc;
  while (!fpFeedEof(feed)) {
    long position = fpFeedTell(feed);
    const char* line = fpFeedReadLine(feed);
    int32_t number = 0;
    uint16_t generation = 0;
    if (!line || !parseObjHeader(line, &number, &generation)) continue;
    auto [slot, added] = indexOf.emplace(number, xref->count);
    if (added) {
      if (int rc = xrefAppend(xref, number, generation, 1, position)) return rc;
      continue;
    }
    FPXrefEntry& entry = xref->entries[slot->second];
    // A rebuild after the open finds the document using objects already:
    // one loaded (or made) under its entry keeps it, so that the references
    // to it still lead to it and a save writes it under the same key. So does
    // one being read now: the rebuild may start inside its read (its /Length
    // led to a damaged entry), and the read goes on at the entry's offset.
    if (entry.inUse && (fpDocFindLoadedObj(doc, entry.key) >= 0 || fpDocIsLoadingObj(doc, entry.key))) continue;
    entry = xrefMakeEntry(number, generation, 1, position);
  }
  xref->prevOffset = 0;
  return fpFeedReset(feed);
}

int fpDocRepairXref(FPDoc* doc) {
  if (!doc->xref || !doc->fileFeed || doc->xrefRepaired) return 0;
  doc->xrefRepaired = 1;
  if (rescanDamagedFile(doc) != 0) return 0;
  xrefSortSection(doc->xref);
  return 1;
}
