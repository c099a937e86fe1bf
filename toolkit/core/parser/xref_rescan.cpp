// Rebuilding the directory of a file whose table cannot be read: every line
// is read once and each "<number> <generation> obj" at its start (or later
// in it, after white space) becomes an entry;
// a later definition of a number replaces an earlier one, unless the
// document has loaded that number's object already. The dictionaries of the
// objects are glanced at for object streams, cross-reference streams and
// catalogs: the objects of object streams join the directory in a second
// step, once the document can decipher them. The last lines that begin
// with "trailer" are noted for a file that lost its newest trailer, and a
// last object cut short gives way to an earlier definition of its number.
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"
#include "core/parser/xref_streams_internal.h"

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

// Entries read so far count from the old header offset; the rescan's count
// from the start of the file.
void makeOffsetsAbsolute(FPDoc* doc) {
  FPXref* xref = doc->xref;
  for (int32_t i = 0; i < xref->count; ++i)
    if (xref->entries[i].inUse && !xref->entries[i].stream) xref->entries[i].offset += doc->headerOffset;
  doc->headerOffset = 0;
}

bool isRegular(char c) {
  return c != '\0' && !std::strchr(" \t\r\n\f()<>[]{}/%", c);
}

// `name` (with its slash) as a whole name among `length` characters.
bool holdsName(const char* text, std::size_t length, const char* name) {
  const std::size_t nameLength = std::strlen(name);
  for (const char* at = text; (at = static_cast<const char*>(memmem(at, length - (at - text), name, nameLength)));
       ++at)
    if (at + nameLength == text + length || !isRegular(at[nameLength])) return true;
  return false;
}

// The kinds of object whose dictionary tells what they are to the rebuild.
enum class Kind { kOther, kObjStream, kCrossRef, kCatalog };

// Follows the lines of one object from its header line to its data (or its
// end), telling its kind by the /Type its dictionary names.
class DictionaryWatch {
 public:
  void start(int32_t number, long position) {
    watching_ = true;
    number_ = number;
    position_ = position;
    kind_ = Kind::kOther;
  }

  // Takes one line (or the rest of the header line).
  void line(const char* text) {
    if (!watching_) return;
    const char* data = std::strstr(text, "stream");
    const char* end = std::strstr(text, "endobj");
    const char* stop = data && (!end || data < end) ? data : end;
    const std::size_t length = stop ? static_cast<std::size_t>(stop - text) : std::strlen(text);
    if (holdsName(text, length, "/ObjStm")) kind_ = Kind::kObjStream;
    if (holdsName(text, length, "/XRef")) kind_ = Kind::kCrossRef;
    if (holdsName(text, length, "/Catalog")) kind_ = Kind::kCatalog;
    if (stop) watching_ = false;
  }

  // What the last object turned out to be, noted once.
  void note(XrefStreams* streams) {
    if (kind_ == Kind::kObjStream) streams->found.emplace_back(number_, position_);
    if (kind_ == Kind::kCrossRef) streams->foundCrossRef.push_back(number_);
    if (kind_ == Kind::kCatalog) streams->foundCatalog = number_;
    kind_ = Kind::kOther;
  }

 private:
  bool watching_ = false;
  int32_t number_ = 0;
  long position_ = 0;
  Kind kind_ = Kind::kOther;
};

// The trailers a rebuild keeps: the last few, each tried in turn.
constexpr std::size_t kTrailersKept = 8;

void noteTrailer(XrefStreams* streams, const char* line, long position) {
  const char* at = line + std::strspn(line, " \t\r\f");
  if (!xrefStartsWith(at, "trailer")) return;
  std::vector<long>& trailers = streams->foundTrailers;
  if (trailers.size() == kTrailersKept) trailers.erase(trailers.begin());
  trailers.push_back(position + (at - line));
}

// The last object header of the file and the definition in use it replaced:
// a file cut short ends inside its last object, and an earlier whole
// definition of that number serves better than the broken one.
class LastDefinition {
 public:
  void replaced(int32_t slot, const FPXrefEntry& before, const char* rest) {
    slot_ = before.inUse ? slot : -1;
    before_ = before;
    ended_ = std::strstr(rest, "endobj") != nullptr;
  }
  void none() { slot_ = -1; }
  void line(const char* text) {
    if (slot_ >= 0 && !ended_ && std::strstr(text, "endobj")) ended_ = true;
  }
  // Puts the earlier definition back when the last object never ended.
  void settle(FPXref* xref) const {
    if (slot_ >= 0 && !ended_) xref->entries[slot_] = before_;
  }

 private:
  int32_t slot_ = -1;
  FPXrefEntry before_ = {};
  bool ended_ = true;
};

// A candidate place of an object inside a found object stream.
struct StreamedPlace {
  int32_t stream;
  int32_t index;
  long position;  // where the object stream's header stands
};

// Whether the directory's entry stands for a definition after `position`
// (a later one wins), or for an object already in use.
bool entryStands(FPDoc* doc, const FPXrefEntry& entry, long position,
                 const std::unordered_map<int32_t, long>& streamPositions) {
  if (!entry.inUse) return false;
  if (!entry.stream && doc->xref->streams->confirmed.count(entry.number)) return true;
  // As in the rebuild: an object loaded, or being read now, keeps its place.
  if (fpDocFindLoadedObj(doc, entry.key) >= 0 || fpDocIsLoadingObj(doc, entry.key)) return true;
  if (!entry.stream) return entry.offset > position;
  auto found = streamPositions.find(entry.stream);
  return found != streamPositions.end() && found->second > position;
}

// The places the found object streams give their objects, the later stream
// of a number winning.
std::unordered_map<int32_t, StreamedPlace> foundPlaces(FPDoc* doc, const XrefStreams* streams) {
  std::unordered_map<int32_t, StreamedPlace> places;
  for (const auto& [stream, position] : streams->found) {
    const std::vector<int32_t>* numbers = nullptr;
    // An object stream that does not read brings no objects; the others still do.
    if (xrefObjStreamNumbers(doc, stream, &numbers) != 0) {
      trvClearError();
      continue;
    }
    for (int32_t index = 0; index < static_cast<int32_t>(numbers->size()); ++index)
      if ((*numbers)[index] != stream) places[(*numbers)[index]] = {stream, index, position};
  }
  return places;
}

int placeFoundObjects(FPDoc* doc, XrefStreams* streams) {
  FPXref* xref = doc->xref;
  std::unordered_map<int32_t, long> streamPositions(streams->found.begin(), streams->found.end());
  for (const auto& [number, place] : foundPlaces(doc, streams)) {
    FPXrefEntry streamed = xrefMakeEntry(number, 0, 1, place.index);
    streamed.stream = place.stream;
    FPXrefEntry* entry = xrefFindSorted(xref, number);
    if (!entry) {
      if (int rc = xrefAppendEntry(xref, streamed)) return rc;
    } else if (!entryStands(doc, *entry, place.position, streamPositions)) {
      *entry = streamed;
    }
  }
  xrefSortSection(xref);
  return 0;
}

int noteObjStreams(FPXref* xref) {
  for (int32_t i = 0; i < xref->count; ++i)
    if (xref->entries[i].inUse && xref->entries[i].stream)
      if (int rc = xrefNoteCrossRefCandidate(xref, xref->entries[i].stream)) return rc;
  return 0;
}

bool isName(FPDict* dict, const char* key, const char* text) {
  FPName* name = fpDictFindName(dict, key);
  return name && std::strcmp(name->text, text) == 0;
}

// A number is cross-reference data when the object the directory now gives
// it is a cross-reference stream or an object stream; one that does not
// load stays an object of the document, as any other.
void settleCandidates(FPDoc* doc, XrefStreams* streams) {
  streams->crossRefData.clear();
  for (int32_t number : streams->candidates) {
    const FPXrefEntry* entry = xrefFindSorted(doc->xref, number);
    if (!entry || !entry->inUse || entry->stream || entry->generation > kMaxGeneration) continue;
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(number), entry->generation));
    const FPStream* stream = object && object->type == kObjFile ? object->v.stream : nullptr;
    if (stream && (isName(stream->dict, "Type", "XRef") || isName(stream->dict, "Type", "ObjStm")))
      streams->crossRefData.insert(number);
  }
  trvClearError();
}

}  // namespace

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

// An object header that stands inside a line, after other bytes and white
// space (a file whose objects follow binary data or each other without a
// line end): its place in the line, number and generation.
struct InnerHeader {
  std::size_t at;
  int32_t number;
  uint16_t generation;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits that end at `end` (exclusive), not before `line`: their start.
const char* digitsBefore(const char* line, const char* end) {
  while (end > line && isDigit(end[-1])) --end;
  return end;
}

// The headers "<number> <generation> obj" inside `line` (not at its start),
// each after white space, with single spaces between its fields.
std::vector<InnerHeader> innerHeaders(const char* line) {
  std::vector<InnerHeader> found;
  for (const char* at = line + 1; (at = std::strstr(at, " obj")) != nullptr; at += 4) {
    if (isRegular(at[4])) continue;
    const char* generation = digitsBefore(line, at);
    if (generation == at || generation - 1 <= line || generation[-1] != ' ') continue;
    const char* number = digitsBefore(line, generation - 1);
    if (number == generation - 1 || number == line || isRegular(number[-1])) continue;
    InnerHeader header = {static_cast<std::size_t>(number - line), 0, 0};
    if (parseObjHeader(number, &header.number, &header.generation)) found.push_back(header);
  }
  return found;
}

// Places the objects whose headers stand inside `line`, read from absolute
// `position` on (its leading white space skipped), at their places in the
// file; the feed is left where it was. 0, or the placing's error.
template <typename Place>
int placeInnerHeaders(FPFeed* feed, long position, const char* line, Place& place) {
  const std::vector<InnerHeader> headers = innerHeaders(line);
  if (headers.empty()) return 0;
  // A feed that has ended tells no place of its own (a file's tells its
  // start): it is ended again, or the scan would start over for ever.
  const bool ended = fpFeedEof(feed);
  const long after = fpFeedTell(feed);
  if (int rc = fpFeedSeekLineText(feed, position)) return rc;
  const long text = fpFeedTell(feed);
  for (const InnerHeader& header : headers) {
    int32_t replaced = -1;
    FPXrefEntry before = {};
    if (int rc = place(header.number, header.generation, text + static_cast<long>(header.at), &replaced, &before))
      return rc;
  }
  if (!ended) return fpFeedSeekFrom(feed, after);
  fpFeedClose(feed);
  return 0;
}

// The numbers whose entry in use, in the file, stands where the table put
// it before the rebuild.
void confirmTableEntries(FPXref* xref, const std::vector<long>& tableOffsets, XrefStreams* streams) {
  streams->confirmed.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(tableOffsets.size()); ++i) {
    const FPXrefEntry& entry = xref->entries[i];
    if (tableOffsets[i] >= 0 && entry.inUse && !entry.stream && entry.offset == tableOffsets[i])
      streams->confirmed.insert(entry.number);
  }
}

int rescanDamagedFile(FPDoc* doc) {
  FPXref* xref = doc->xref;
  FPFeed* feed = doc->fileFeed;
  XrefStreams* streams = xrefStreamsOf(xref);
  if (!streams) return kErrOutOfMemory;
  streams->found.clear();
  streams->foundCrossRef.clear();
  streams->foundCatalog = 0;
  streams->foundTrailers.clear();
  xrefSortSection(xref);
  makeOffsetsAbsolute(doc);
  std::unordered_map<int32_t, int32_t> indexOf;
  indexOf.reserve(static_cast<std::size_t>(xref->count));
  std::vector<long> tableOffsets(static_cast<std::size_t>(xref->count), -1);
  for (int32_t i = 0; i < xref->count; ++i) {
    const FPXrefEntry& entry = xref->entries[i];
    indexOf.emplace(entry.number, i);
    if (entry.inUse && !entry.stream) tableOffsets[static_cast<std::size_t>(i)] = entry.offset;
  }

  DictionaryWatch watch;
  LastDefinition last;
  // Makes `position` the place of object `number`; the slot of the entry
  // it replaced and that entry as it was (-1 when the entry is new, or
  // when the entry stays).
  auto place = [&](int32_t number, uint16_t generation, long position, int32_t* replaced, FPXrefEntry* before) {
    *replaced = -1;
    auto [slot, added] = indexOf.emplace(number, xref->count);
    if (added) return xrefAppend(xref, number, generation, 1, position);
    FPXrefEntry& entry = xref->entries[slot->second];
    // A rebuild after the open finds the document using objects already:
    // one loaded (or made) under its entry keeps it, so that the references
    // to it still lead to it and a save writes it under the same key. So does
    // one being read now: the rebuild may start inside its read (its /Length
    // led to a damaged entry), and the read goes on at the entry's offset.
    if (entry.inUse && (fpDocFindLoadedObj(doc, entry.key) >= 0 || fpDocIsLoadingObj(doc, entry.key))) return 0;
    *replaced = slot->second;
    *before = entry;
    entry = xrefMakeEntry(number, generation, 1, position);
    return 0;
  };
  if (int rc = fpFeedReset(feed)) return rc;
  while (!fpFeedEof(feed)) {
    long position = fpFeedTell(feed);
    const char* line = fpFeedReadLine(feed);
    int32_t number = 0;
    uint16_t generation = 0;
    if (!line) continue;
    if (!parseObjHeader(line, &number, &generation)) {
      watch.line(line);
      last.line(line);
      noteTrailer(streams, line, position);
    } else {
      watch.note(streams);
      watch.start(number, position);
      watch.line(std::strstr(line, "obj") + 3);
      last.none();
      int32_t replaced = -1;
      FPXrefEntry before = {};
      if (int rc = place(number, generation, position, &replaced, &before)) return rc;
      if (replaced >= 0) last.replaced(replaced, before, std::strstr(line, "obj") + 3);
    }
    // Headers later in the line (objects that follow binary data or one
    // another without a line end) are objects too.
    if (int rc = placeInnerHeaders(feed, position, line, place)) return rc;
  }
  last.settle(xref);
  confirmTableEntries(xref, tableOffsets, streams);
  watch.note(streams);
  for (const auto& [stream, position] : streams->found)
    if (int rc = xrefNoteCrossRefCandidate(xref, stream)) return rc;
  for (int32_t stream : streams->foundCrossRef)
    if (int rc = xrefNoteCrossRefCandidate(xref, stream)) return rc;
  xref->prevOffset = 0;
  fpDocForgetLoadFailures(doc);
  return fpFeedReset(feed);
}

int xrefSettleStreams(FPDoc* doc) {
  FPXref* xref = doc->xref;
  XrefStreams* streams = xref->streams;
  try {
    if (streams && !streams->found.empty()) {
      // The directory was rebuilt from the whole file: reading an object
      // stream that fails does not rebuild it again.
      doc->xrefRepaired = 1;
      if (int rc = placeFoundObjects(doc, streams)) return rc;
      streams->found.clear();
    }
    if (int rc = noteObjStreams(xref)) return rc;
    if (xref->streams) settleCandidates(doc, xref->streams);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "XRef streams");
  }
  return 0;
}

int32_t xrefFindStreamedCatalog(FPDoc* doc) {
  FPXref* xref = doc->xref;
  XrefStreams* streams = xref->streams;
  if (!streams || streams->found.empty()) return 0;
  try {
    if (placeFoundObjects(doc, streams) != 0) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int32_t catalog = 0;
  for (int32_t i = 0; i < xref->count; ++i) {
    const FPXrefEntry& entry = xref->entries[i];
    if (!entry.inUse || !entry.stream) continue;
    FPObj* object = fpDocGetObj(doc, entry.key);
    if (object && object->type == kObjDict && isName(object->v.dict, "Type", "Catalog")) catalog = entry.number;
  }
  trvClearError();
  return catalog;
}

int fpDocRepairXref(FPDoc* doc) {
  if (!doc->xref || !doc->fileFeed || doc->xrefRepaired) return 0;
  doc->xrefRepaired = 1;
  if (rescanDamagedFile(doc) != 0) return 0;
  xrefSortSection(doc->xref);
  if (doc->xref->readDone && xrefSettleStreams(doc) != 0) return 0;
  return 1;
}
