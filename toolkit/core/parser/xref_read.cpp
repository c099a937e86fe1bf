// Reading the cross-reference sections and their trailers, newest first
// along the /Prev chain.
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/run_budget.h"
#include "core/security/security.h"
#include "core/parser/xref_internal.h"

namespace {

constexpr char kTrailer[] = "trailer";

struct TrailerKeys {
  FPObjKey root = 0;
  FPObjKey info = 0;
  FPObjKey encrypt = 0;
  int32_t size = 0;
  long prev = 0;
};

int badTrailer() { return trvSetError(kErrUnexpectedFormat, "Bad trailer section"); }

// Reads lines from the feed's position until one begins with "trailer" and
// leaves the feed just after that keyword. A section that runs into the end
// of the file takes the trailer among the file's last bytes instead. A line
// that cannot be read ends the search with the read's error (or, without
// one, 14: a missing trailer is never a success).
int seekTrailer(FPFeed* feed) {
  bool triedEnd = false;
  trvClearError();
  for (;;) {
    if (fpFeedEof(feed)) {
      if (triedEnd) return badTrailer();
      triedEnd = true;
      if (int rc = findTrailerAtEnd(feed)) return rc;
    }
    long lineStart = fpFeedTell(feed);
    const char* line = fpFeedReadLine(feed);
    if (!line) return trvGetError() ? trvGetError() : badTrailer();
    if (!xrefStartsWith(line, kTrailer)) continue;
    // The dictionary may follow on the same line: go back to the keyword
    // and step over it.
    if (int rc = fpFeedSeekLineText(feed, lineStart)) return rc;
    for (std::size_t i = 0; i < sizeof kTrailer - 1; ++i) fpFeedGetc(feed);
    return 0;
  }
}

// Runs the interpreter from the feed's position (up to startxref) and takes
// the first object it reads as the trailer: junk that some writers leave
// between the dictionary and startxref may fail or push more, but the
// dictionary is complete by then. Its records go to the main chain.
int runTrailer(FPDoc* doc, FPObj* trailer) {
  trvClearError();
  FPInterpState saved;
  int rc = fpInterpEnterNested(doc, &saved, doc->mainChain, kReadDocumentFile);
  FPObj file = fpObjMakeFile(&doc->head);
  if (rc == 0) rc = fpExecStackPush(doc, &file);
  if (rc == 0)
    rc = fpRunWithBudget(doc, kRunLimitsFile, doc->mainChain, [doc] { return fpInterpRun(doc, 0); });
  bool found = fpOpStackCount(doc) > 0;
  if (found) *trailer = doc->opStack[doc->opFloor + 1];
  fpInterpLeaveNested(doc, &saved);
  if (found && trailer->type == kObjDict) return 0;
  if (rc) return rc;
  if (!found) return trvGetError() ? trvGetError() : badTrailer();
  return trvSetError(kErrSyntax, "Trailer must be dictionary");
}

FPObjKey referenceKey(const FPObj* value) { return value && value->type == kObjRef ? value->v.key : 0; }

int readTrailerKeys(FPDict* trailer, TrailerKeys* keys) {
  keys->root = referenceKey(fpDictFindStored(trailer, "Root"));
  const FPObj* size = fpDictGetObj(trailer, "Size", kObjInt);
  if (!size) return trvGetError();
  keys->size = size->v.integer;
  if (const FPObj* info = fpDictFindStored(trailer, "Info")) {
    if (info->type != kObjRef) return trvSetError(kErrSyntax, "/Info should be indirect reference");
    keys->info = info->v.key;
  }
  if (const FPObj* prev = fpDictFindStored(trailer, "Prev")) {
    if (prev->type != kObjInt) return trvSetError(kErrSyntax, "/Prev should be an integer");
    keys->prev = prev->v.integer;
  }
  keys->encrypt = referenceKey(fpDictFindStored(trailer, "Encrypt"));
  return 0;
}

// Room for the newest trailer's /Size twice over, as the tables promise, but
// never more than the file could list: a table line takes at least 6 bytes.
int64_t initialCapacity(int32_t size, long fileLength) {
  int64_t promised = int64_t{std::max(size, 0)} * 2;
  return std::min<int64_t>(promised, fileLength / 6 + 16);
}

int readXrefSection(FPDoc* doc, long offset, long fileLength) {
  FPFeed* feed = doc->fileFeed;
  // A cross-reference stream is no table: a file with a trailer elsewhere
  // still opens through the rebuild, as a damaged table does; one without
  // any is refused for what it is.
  const bool stream = xrefStreamAt(feed, doc->headerOffset + offset);
  if (int rc = fpFeedSeekFrom(feed, doc->headerOffset + offset)) return rc;
  if (int rc = seekTrailer(feed)) return stream && rc == kErrUnexpectedFormat ? fpXrefRefuseStreams() : rc;
  FPObj trailer = {};
  if (int rc = runTrailer(doc, &trailer)) return rc;
  TrailerKeys keys;
  if (int rc = readTrailerKeys(trailer.v.dict, &keys)) return rc;
  FPXref* xref = doc->xref;
  if (!xref) {
    xref = xrefNew(doc, initialCapacity(keys.size, fileLength));
    if (!xref) return kErrOutOfMemory;
    xref->rootKey = keys.root;
    xref->infoKey = keys.info;
    xref->trailer = trailer.v.dict;
  }
  if (stream || fpDictFindStored(trailer.v.dict, "XRefStm")) xref->streamsNamed = 1;
  xref->prevOffset = keys.prev;
  if (int rc = readXrefTable(doc, offset)) return rc;
  if (!xref->encryptKey) xref->encryptKey = keys.encrypt;
  return 0;
}

// Offsets along the chain that point before the file, or back at a section
// already read, end it with an error instead of a wrong read or a hang. One
// past the end finds no table there and so rebuilds the directory, as other
// readers do with such files (a truncated or re-cut file still opens).
int checkSectionOffset(long offset, std::unordered_set<long>* visited) {
  if (offset < 0) return trvSetError(kErrUnexpectedFormat, "Cross-reference offset %ld is outside the file", offset);
  if (!visited->insert(offset).second) return trvSetError(kErrUnexpectedFormat, "Loop in cross-reference sections");
  return 0;
}

int readSections(FPDoc* doc, long offset) {
  long fileLength = xrefFileLength(doc->fileFeed);
  std::unordered_set<long> visited;
  bool newest = true;
  while (offset != 0) {
    if (int rc = checkSectionOffset(offset, &visited)) return rc;
    int32_t before = doc->xref ? doc->xref->count : 0;
    if (int rc = readXrefSection(doc, offset, fileLength)) return rc;
    FPXref* xref = doc->xref;
    if (newest && xref->count > before) xref->firstKey = xref->entries[before].key;
    newest = false;
    xrefSortSection(xref);
    offset = xref->prevOffset;
  }
  return 0;
}

// The /Encrypt dictionary, named by reference or (as some writers do) put in
// the trailer itself; null without error when the file is not encrypted.
FPDict* encryptDictionary(FPDoc* doc) {
  FPXref* xref = doc->xref;
  if (!xref->encryptKey) {
    const FPObj* direct = fpDictFindStored(xref->trailer, "Encrypt");
    return direct && direct->type == kObjDict ? direct->v.dict : nullptr;
  }
  // Read before decryption is set up: its own strings are stored plain.
  FPObj* object = fpDocGetObj(doc, xref->encryptKey);
  return object ? fpObjGetDict(object) : nullptr;
}

int setUpSecurity(FPDoc* doc) {
  trvClearError();
  FPDict* encrypt = encryptDictionary(doc);
  if (!encrypt) return trvGetError();
  return fpDocSecuritySetup(doc, doc->xref->trailer, encrypt);
}

}  // namespace

int fpXrefRefuseStreams() {
  return trvSetError(kErrUnexpectedFormat, "Cross-reference streams and object streams are not read");
}

int fpDocReadXref(FPDoc* doc) {
  fpDocSetMemoryCeiling(doc, xrefFileLength(doc->fileFeed));
  long offset = findStartxref(doc->fileFeed);
  if (offset == 0) return trvSetError(kErrUnexpectedFormat, "Document trailer is corrupt");
  if (int rc = readSections(doc, offset)) return rc;
  if (doc->xref->rootKey == 0) return trvSetError(kErrSyntax, "/Root missing from Catalogue");
  return setUpSecurity(doc);
}
