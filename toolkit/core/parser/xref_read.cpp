// Reading the cross-reference sections and their trailers, newest first
// along the /Prev chain: classic tables, cross-reference streams, and
// tables whose trailer names a stream as well (hybrid files).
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
#include "core/objects/repair_notes.h"
#include "core/parser/run_budget.h"
#include "core/security/security.h"
#include "core/parser/xref_internal.h"
#include "core/parser/xref_streams_internal.h"

namespace {

constexpr char kTrailer[] = "trailer";

struct TrailerKeys {
  FPObjKey root = 0;
  FPObjKey info = 0;
  FPObjKey encrypt = 0;
  int32_t size = 0;
  long prev = 0;
  bool prevBad = false;  // a /Prev that is no offset: the sections before are found by a rebuild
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

int seekTableTrailer(FPFeed* feed, long position) {
  if (int rc = fpFeedSeekFrom(feed, position)) return rc;
  return seekTrailer(feed);
}

// The trailer of a table whose layout the scan found plain: the first line
// the search by lines would find starting with the keyword.
int seekPlainTrailer(FPFeed* feed, const XrefPlainTable& table) {
  trvClearError();
  return xrefSeekPlainTrailer(feed, table);
}

FPObjKey referenceKey(const FPObj* value) { return value && value->type == kObjRef ? value->v.key : 0; }

// The keys of a trailer. Some writers leave /Size out or give /Info as a
// dictionary or /Prev as no integer, and other readers read those files:
// the directory grows to the objects found, a direct /Info becomes an
// object once the directory is read (adoptDirectInfo), and the sections
// before a /Prev that is no offset are found by rebuilding the directory.
void readTrailerKeys(FPDoc* doc, FPDict* trailer, TrailerKeys* keys) {
  keys->root = referenceKey(fpDictFindStored(trailer, "Root"));
  const FPObj* size = fpDictFindStored(trailer, "Size");
  if (size && size->type == kObjInt)
    keys->size = size->v.integer;
  else
    fpDocNoteRepair(doc, "A trailer without /Size: the directory holds the objects found");
  keys->info = referenceKey(fpDictFindStored(trailer, "Info"));
  if (const FPObj* prev = fpDictFindStored(trailer, "Prev")) {
    keys->prevBad = prev->type != kObjInt;
    if (prev->type == kObjInt) keys->prev = prev->v.integer;
  }
  keys->encrypt = referenceKey(fpDictFindStored(trailer, "Encrypt"));
}

// The newest trailer makes the record; every trailer sets where the chain
// goes on, and the first that names /Encrypt sets the encrypt key.
int takeTrailer(FPDoc* doc, FPDict* trailer, long fileLength, TrailerKeys* read) {
  TrailerKeys& keys = *read;
  readTrailerKeys(doc, trailer, &keys);
  FPXref* xref = doc->xref;
  if (!xref) {
    xref = xrefNew(doc, xrefInitialCapacity(keys.size, fileLength));
    if (!xref) return kErrOutOfMemory;
    xref->rootKey = keys.root;
    xref->infoKey = keys.info;
    xref->trailer = trailer;
  }
  xref->prevOffset = keys.prev;
  if (!xref->encryptKey) xref->encryptKey = keys.encrypt;
  return 0;
}

int appendEntries(FPXref* xref, const std::vector<FPXrefEntry>& entries, bool inUse) {
  for (const FPXrefEntry& entry : entries)
    if ((entry.inUse != 0) == inUse && !xrefFindSorted(xref, entry.number))
      if (int rc = xrefAppendEntry(xref, entry)) return rc;
  return 0;
}

// A section that cannot be read whole: the directory is rebuilt from the
// file, and the chain ends there.
int rebuild(FPDoc* doc) { return rescanDamagedFile(doc); }

// A /Prev that is no offset hides the sections before: the directory is
// rebuilt from the file, which finds their objects.
int rebuildForPrev(FPDoc* doc) {
  fpDocNoteRepair(doc, "A /Prev that is no integer: the directory is rebuilt");
  return rebuild(doc);
}

// Failures that say nothing of the file: no repair mends them.
bool passing(int code) { return code == kErrOutOfMemory || code == kErrLimitCheck || code == kErrUserCancel; }

// A trailer that does not read as a dictionary: the directory is rebuilt
// from the file, the newest section's trailer found as the rebuild finds it.
int rebuildForTrailer(FPDoc* doc, long offset, long fileLength, int rc) {
  if (passing(rc)) return rc;
  fpDocNoteRepair(doc, "The trailer of the cross-reference at %ld does not read (%s): the directory is rebuilt",
                  offset, trvGetErrorMsg());
  if (doc->xref) return rebuild(doc);
  return xrefRebuildWithoutTrailer(doc, fileLength) == 0 ? 0 : badTrailer();
}

// Of the entries appended since `from` (one section's), those in use come
// first, in their order: the first entry of a number is the one kept.
void inUseFirst(FPXref* xref, int32_t from) {
  from = std::max(from, xref->sortedCount);
  std::stable_partition(xref->entries + from, xref->entries + xref->count,
                        [](const FPXrefEntry& entry) { return entry.inUse != 0; });
}

// A table section. A hybrid file's trailer names a cross-reference stream
// (/XRefStm) that lists what the table leaves out for older readers (the
// objects in object streams, often listed free): the table's entries in use
// come first, then the stream's, then the free ones of either, and the
// first of a number wins, as other readers take them. A stream that does
// not read leaves the table to stand alone.
int readTableSection(FPDoc* doc, long offset, long fileLength) {
  FPFeed* feed = doc->fileFeed;
  const long position = doc->headerOffset + offset;
  if (int rc = fpFeedSeekFrom(feed, position)) return rc;
  XrefPlainTable plain;
  const bool isPlain = xrefScanPlainTable(feed, position, &plain);
  if (int rc = isPlain ? seekPlainTrailer(feed, plain) : seekTableTrailer(feed, position)) {
    // No table and no trailer where the newest section should be (a file
    // cut short, or whose cross-reference is a stream that startxref
    // misses) is rebuilt, with a trailer found as the rebuild finds it.
    if (rc != kErrUnexpectedFormat || doc->xref) return rc;
    return xrefRebuildWithoutTrailer(doc, fileLength) == 0 ? 0 : badTrailer();
  }
  FPObj trailer = {};
  if (int rc = xrefRunTrailer(doc, &trailer)) return rebuildForTrailer(doc, offset, fileLength, rc);
  TrailerKeys keys;
  if (int rc = takeTrailer(doc, trailer.v.dict, fileLength, &keys)) return rc;
  FPXref* xref = doc->xref;
  xref->sectionKinds |= kXrefTables;
  const FPObj* hybrid = fpDictFindStored(trailer.v.dict, "XRefStm");
  XrefStreamRead stream;
  if (hybrid && hybrid->type == kObjInt) {
    if (int rc = xrefReadStream(doc, hybrid->v.integer, &stream)) return rc;
    if (stream.dict) {
      xref->sectionKinds |= kXrefStreams;
      if (int rc = xrefNoteCrossRefCandidate(xref, stream.number)) return rc;
    }
    if (!stream.entriesRead)
      fpDocNoteRepair(doc, "The cross-reference stream at %d (/XRefStm) does not read: the table stands alone",
                      hybrid->v.integer);
  }
  const int32_t before = xref->count;
  if (int rc = isPlain ? xrefReadPlainTable(doc, offset, plain) : readXrefTable(doc, offset)) return rc;
  if (int rc = appendEntries(xref, stream.entries, true)) return rc;
  inUseFirst(xref, before);
  if (int rc = appendEntries(xref, stream.entries, false)) return rc;
  return keys.prevBad ? rebuildForPrev(doc) : 0;
}

// A cross-reference stream section: its dictionary is the trailer. One
// whose entries do not read rebuilds the directory; so does one that does
// not read at all, taking as trailer what the rebuild finds when there is
// no newer section.
int readStreamSection(FPDoc* doc, long offset, long fileLength) {
  XrefStreamRead stream;
  if (int rc = xrefReadStream(doc, offset, &stream)) return rc;
  if (!stream.dict) return doc->xref ? rebuild(doc) : xrefRebuildWithoutTrailer(doc, fileLength);
  TrailerKeys keys;
  if (int rc = takeTrailer(doc, stream.dict, fileLength, &keys)) return rc;
  FPXref* xref = doc->xref;
  xref->sectionKinds |= kXrefStreams;
  if (int rc = xrefNoteCrossRefCandidate(xref, stream.number)) return rc;
  if (!stream.entriesRead) return rebuild(doc);
  if (int rc = appendEntries(xref, stream.entries, true)) return rc;
  if (int rc = appendEntries(xref, stream.entries, false)) return rc;
  return keys.prevBad ? rebuildForPrev(doc) : 0;
}

int readXrefSection(FPDoc* doc, long offset, long fileLength) {
  if (xrefStreamAt(doc->fileFeed, doc->headerOffset + offset)) return readStreamSection(doc, offset, fileLength);
  return readTableSection(doc, offset, fileLength);
}

// The dictionary of the last cross-reference stream found that names /Root.
FPDict* foundStreamTrailer(FPDoc* doc, const XrefStreams* streams) {
  for (auto it = streams->foundCrossRef.rbegin(); it != streams->foundCrossRef.rend(); ++it) {
    const FPXrefEntry* entry = xrefFindSorted(doc->xref, *it);
    if (!entry || entry->generation > kMaxGeneration) continue;
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(*it), entry->generation));
    FPStream* stream = object && object->type == kObjFile ? object->v.stream : nullptr;
    if (stream && stream->dict && fpDictFindStored(stream->dict, "Root")) return stream->dict;
  }
  return nullptr;
}

// The dictionary after the "trailer" keyword at absolute `position`, or null.
FPDict* trailerAt(FPDoc* doc, long position) {
  FPObj trailer = {};
  if (fpFeedSeekFrom(doc->fileFeed, position + static_cast<long>(sizeof kTrailer) - 1) != 0) return nullptr;
  if (xrefRunTrailer(doc, &trailer) != 0) return nullptr;
  return trailer.v.dict;
}

// A trailer for a rebuilt directory: the last cross-reference stream's, the
// last "trailer" of the file (at its end, else the last whole one the
// rebuild passed), or one made to name the last catalog (in the file, else
// inside its object streams).
FPDict* foundTrailer(FPDoc* doc) {
  const XrefStreams* streams = doc->xref->streams;
  if (FPDict* dict = streams ? foundStreamTrailer(doc, streams) : nullptr) return dict;
  trvClearError();
  FPObj trailer = {};
  if (findTrailerAtEnd(doc->fileFeed) == 0 && xrefRunTrailer(doc, &trailer) == 0) return trailer.v.dict;
  if (!streams) return nullptr;
  for (auto it = streams->foundTrailers.rbegin(); it != streams->foundTrailers.rend(); ++it)
    if (FPDict* dict = trailerAt(doc, *it)) return dict;
  trvClearError();
  const int32_t catalog = streams->foundCatalog ? streams->foundCatalog : xrefFindStreamedCatalog(doc);
  if (!catalog) return nullptr;
  const FPXrefEntry* entry = xrefFindSorted(doc->xref, catalog);
  FPDict* made = entry ? fpDictCreate(doc) : nullptr;
  FPObj root = fpObjMakeRef(fpObjKeyMake(static_cast<uint32_t>(catalog), entry ? entry->generation : 0));
  return made && fpDictPutKey(made, "Root", &root) == 0 ? made : nullptr;
}

// A rebuilt directory whose trailer names no catalog it holds (one kept
// from before the file was cut, or none at all) takes the last catalog the
// rebuild found in the file.
void standInFoundCatalog(FPDoc* doc) {
  FPXref* xref = doc->xref;
  const XrefStreams* streams = xref->streams;
  if (!streams || !streams->foundCatalog || fpDocHasObj(doc, xref->rootKey)) return;
  const FPXrefEntry* entry = xrefFindSorted(xref, streams->foundCatalog);
  if (entry && entry->inUse) xref->rootKey = fpObjKeyMake(static_cast<uint32_t>(entry->number), entry->generation);
}

// An offset along the chain that points before the file fails the open
// (the first) or, further on, rebuilds the directory from the file; one
// past the end finds no table there and so rebuilds it too, as other
// readers do with such files (a truncated or re-cut file still opens). One
// back at a section already read ends the chain there, as other readers
// cut such a loop: the sections read hold the newest entries. 1 when the
// chain ends here, 0 to read the section.
int checkSectionOffset(FPDoc* doc, long offset, std::unordered_set<long>* visited, int* rc) {
  *rc = 0;
  if (offset < 0 && !doc->xref) {
    *rc = trvSetError(kErrUnexpectedFormat, "Cross-reference offset %ld is outside the file", offset);
    return 1;
  }
  if (offset < 0) {
    fpDocNoteRepair(doc, "A /Prev of %ld lies outside the file: the directory is rebuilt", offset);
    *rc = rebuild(doc);
    return 1;
  }
  if (!visited->insert(offset).second) {
    fpDocNoteRepair(doc, "A /Prev of %ld leads back to a section read already: the chain ends there", offset);
    return 1;
  }
  return 0;
}

int readSections(FPDoc* doc, long offset) {
  long fileLength = xrefFileLength(doc->fileFeed);
  std::unordered_set<long> visited;
  bool newest = true;
  while (offset != 0) {
    int rc = 0;
    if (checkSectionOffset(doc, offset, &visited, &rc)) return rc;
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

// A file without startxref, or with objects after the last one (an update
// whose table was cut away), is rebuilt from its object headers, as other
// readers do, when that finds a trailer or a catalog.
int rebuildCutFile(FPDoc* doc) {
  const int rc = xrefRebuildWithoutTrailer(doc, xrefFileLength(doc->fileFeed));
  if (rc == kErrOutOfMemory) return rc;
  return rc ? trvSetError(kErrUnexpectedFormat, "Document trailer is corrupt") : 0;
}

// A trailer that gives /Info as a dictionary itself: it becomes an object
// of the document, as the writer names the information by reference.
int adoptDirectInfo(FPDoc* doc) {
  FPXref* xref = doc->xref;
  const FPObj* info = xref->infoKey ? nullptr : fpDictFindStored(xref->trailer, "Info");
  if (!info || info->type != kObjDict) return 0;
  FPObj copy = *info;
  FPObjKey key = 0;
  if (!fpDocAddObj(doc, &copy, &key)) return trvGetError();
  xref->infoKey = key;
  fpDocNoteRepair(doc, "The trailer gives /Info directly: it becomes object [%u %u]", fpObjKeyNumber(key),
                  fpObjKeyGeneration(key));
  return 0;
}

int setUpSecurity(FPDoc* doc) {
  trvClearError();
  FPDict* encrypt = encryptDictionary(doc);
  if (!encrypt) return trvGetError();
  return fpDocSecuritySetup(doc, doc->xref->trailer, encrypt);
}

}  // namespace

int xrefRunValues(FPDoc* doc, FPStream* file, TRVChain* chain, FPObj values[2], int* count) {
  trvClearError();
  FPInterpState saved;
  int rc = fpInterpEnterNested(doc, &saved, chain, kReadDocumentFile);
  FPObj fileObject = fpObjMakeFile(file);
  if (rc == 0) rc = fpExecStackPush(doc, &fileObject);
  if (rc == 0) rc = fpRunWithBudget(doc, kRunLimitsFile, chain, [doc] { return fpInterpRun(doc, 0); });
  *count = fpOpStackCount(doc);
  for (int k = 0; k < 2 && k < *count; ++k) values[k] = doc->opStack[doc->opFloor + 1 + k];
  fpInterpLeaveNested(doc, &saved);
  return rc;
}

int xrefRunTrailer(FPDoc* doc, FPObj* trailer) {
  // Junk that some writers leave between the dictionary and startxref may
  // fail the run or push more, but the dictionary is complete by then.
  FPObj values[2] = {};
  int count = 0;
  const int rc = xrefRunValues(doc, &doc->head, doc->mainChain, values, &count);
  *trailer = values[0];
  if (count > 0 && trailer->type == kObjDict) return 0;
  if (rc) return rc;
  if (count == 0) return trvGetError() ? trvGetError() : badTrailer();
  return trvSetError(kErrSyntax, "Trailer must be dictionary");
}

int xrefRebuildWithoutTrailer(FPDoc* doc, long fileLength) {
  FPXref* xref = xrefNew(doc, fileLength / 6 + 16);
  if (!xref) return kErrOutOfMemory;
  if (int rc = rescanDamagedFile(doc)) return rc;
  xrefSortSection(xref);
  FPDict* trailer = foundTrailer(doc);
  if (!trailer) return trvGetError() ? trvGetError() : badTrailer();
  xref->trailer = trailer;
  xref->cutShort = 1;
  xref->rootKey = referenceKey(fpDictFindStored(trailer, "Root"));
  xref->infoKey = referenceKey(fpDictFindStored(trailer, "Info"));
  xref->encryptKey = referenceKey(fpDictFindStored(trailer, "Encrypt"));
  return 0;
}

int64_t xrefInitialCapacity(int32_t size, long fileLength) {
  // Room for the newest trailer's /Size twice over, as the tables promise,
  // but never more than the file could list: a table line takes at least 6
  // bytes.
  int64_t promised = int64_t{std::max(size, 0)} * 2;
  return std::min<int64_t>(promised, fileLength / 6 + 16);
}

int fpDocReadXref(FPDoc* doc) {
  fpDocSetMemoryCeiling(doc, xrefFileLength(doc->fileFeed));
  long keyword = 0;
  const long offset = findStartxref(doc->fileFeed, &keyword);
  const bool cut = offset == 0 || xrefObjectsFollow(doc->fileFeed, keyword);
  if (int rc = cut ? rebuildCutFile(doc) : readSections(doc, offset)) return rc;
  if (int rc = setUpSecurity(doc)) return rc;
  doc->xref->readDone = 1;
  if (int rc = xrefSettleStreams(doc)) return rc;
  standInFoundCatalog(doc);
  if (doc->xref->rootKey == 0) return trvSetError(kErrSyntax, "/Root missing from Catalogue");
  return adoptDirectInfo(doc);
}
