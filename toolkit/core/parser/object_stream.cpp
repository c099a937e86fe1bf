// Object streams (PDF 1.5): objects kept inside another stream's data, one
// after another without "obj" and "endobj", listed at its start by number
// and place. Each is read on its own when first needed; what a stream lists
// is kept, its decoded data only for the few streams read last.
#include <algorithm>
#include <cstring>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"
#include "core/parser/xref_streams_internal.h"
#include "core/text/pdf_string.h"

namespace {

// Decoded data of one object stream, at most: a stream of objects that are
// no streams has no business being larger.
constexpr std::size_t kObjStreamMaxBytes = std::size_t{256} << 20;
constexpr std::size_t kStreamsHeld = 8;

bool isWhite(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0'; }

// Failures that say nothing of the stream: it may read another time.
bool passing(int code) { return code == kErrOutOfMemory || code == kErrLimitCheck || code == kErrUserCancel; }

// The object stream `number` as the document holds it: an object of the
// file (never one inside an object stream), a stream.
FPStream* streamObject(FPDoc* doc, int32_t number) {
  FPXrefEntry* entry = doc->xref ? xrefFindSorted(doc->xref, number) : nullptr;
  if (entry && entry->inUse && entry->stream) {
    trvSetError(kErrUnexpectedFormat, "Object stream %d lies in an object stream", number);
    return nullptr;
  }
  const FPObjKey key = fpObjKeyMake(static_cast<uint32_t>(number), entry ? entry->generation : 0);
  FPObj* object = fpDocGetObj(doc, key);
  if (!object) return nullptr;
  if (object->type != kObjFile || !object->v.stream || !object->v.stream->dict) {
    trvSetError(kErrUnexpectedFormat, "Object %d is no object stream", number);
    return nullptr;
  }
  return object->v.stream;
}

// A stream whose /Length was too short or too long is read up to the end of
// the line holding "endstream": that keyword is no data of its objects.
void dropEndstream(std::vector<uint8_t>* data) {
  static constexpr char kKeyword[] = "endstream";
  constexpr std::size_t kKeywordLength = sizeof kKeyword - 1;
  std::size_t end = data->size();
  while (end > 0 && isWhite((*data)[end - 1])) --end;
  if (end >= kKeywordLength && std::memcmp(data->data() + end - kKeywordLength, kKeyword, kKeywordLength) == 0)
    data->resize(end - kKeywordLength);
}

// The whole decoded data. A filter that meets damaged data ends it early:
// the objects before the damage still read.
int decode(FPStream* stream, int32_t number, std::vector<uint8_t>* data) {
  data->clear();
  trvClearError();
  if (int rc = fpStreamReset(stream)) return rc;
  uint8_t block[16384];
  for (long got; (got = fpStreamRead(stream, block, sizeof block)) > 0;) {
    if (data->size() + static_cast<std::size_t>(got) > kObjStreamMaxBytes) {
      fpStreamClose(stream);
      return trvSetError(kErrLimitCheck, "Object stream %d is over %zu bytes decoded", number, kObjStreamMaxBytes);
    }
    data->insert(data->end(), block, block + got);
  }
  fpStreamClose(stream);
  const int rc = trvGetError();
  trvClearError();
  dropEndstream(data);
  return data->empty() ? rc : 0;
}

// The next unsigned number of the list at the start of the data, below
// `end`; false at anything else.
bool nextNumber(const std::vector<uint8_t>& data, long end, long* at, long* value) {
  while (*at < end && isWhite(data[*at])) ++*at;
  const long begin = *at;
  long parsed = 0;
  for (; *at < end && data[*at] >= '0' && data[*at] <= '9' && parsed <= (1L << 40); ++*at)
    parsed = parsed * 10 + (data[*at] - '0');
  *value = parsed;
  return *at > begin;
}

// The list of /N pairs (number, offset from /First) before /First. A list
// cut short lists fewer objects; the others are missing, not the stream.
int readList(FPStream* stream, int32_t number, ObjStreamContents* contents) {
  const int32_t count = fpDictIntOr(stream->dict, "N", -1);
  const int32_t first = fpDictIntOr(stream->dict, "First", -1);
  if (count < 0 || first < 0) return trvSetError(kErrUnexpectedFormat, "Object stream %d has no /N or /First", number);
  const std::vector<uint8_t>& data = contents->data;
  const long end = std::min<long>(first, static_cast<long>(data.size()));
  long at = 0;
  for (int32_t k = 0; k < count; ++k) {
    long object = 0;
    long offset = 0;
    if (!nextNumber(data, end, &at, &object) || !nextNumber(data, end, &at, &offset)) break;
    if (object > kMaxObjectNumber) continue;
    const auto objectNumber = static_cast<int32_t>(object);
    contents->indexOf.emplace(objectNumber, static_cast<int32_t>(contents->numbers.size()));
    contents->numbers.push_back(objectNumber);
    contents->starts.push_back(first + offset);
  }
  contents->sortedStarts = contents->starts;
  std::sort(contents->sortedStarts.begin(), contents->sortedStarts.end());
  return 0;
}

// Holds the stream's data among the last few read; the one used longest
// ago lets its data go.
void hold(XrefStreams* streams, int32_t number) {
  streams->held.remove(number);
  streams->held.push_front(number);
  while (streams->held.size() > kStreamsHeld) {
    std::vector<uint8_t>().swap(streams->read[streams->held.back()].data);
    streams->held.pop_back();
  }
}

// The error of an object stream that did not load, its loader's when it set one.
int noStream(int32_t number) {
  return trvGetError() ? trvGetError() : trvSetError(kErrUnexpectedFormat, "Object stream %d does not read", number);
}

int fail(ObjStreamContents* contents, int code) {
  if (!passing(code)) {
    contents->code = code;
    contents->message = trvGetErrorMsg();
  }
  return code;
}

// The contents of object stream `number`, read (or its data read again)
// when needed. Null with the error of its reading, kept for later reads.
ObjStreamContents* contentsOf(FPDoc* doc, int32_t number) {
  XrefStreams* streams = xrefStreamsOf(doc->xref);
  if (!streams) return nullptr;
  ObjStreamContents& contents = streams->read[number];
  if (contents.code) {
    trvSetError(contents.code, "%s", contents.message.c_str());
    return nullptr;
  }
  if (contents.reading) {
    trvSetError(kErrUnexpectedFormat, "Loop reading object stream %d", number);
    return nullptr;
  }
  // Loading the stream may rebuild the directory, which reads the object
  // streams it finds, this one among them.
  FPStream* stream = contents.data.empty() ? streamObject(doc, number) : nullptr;
  if (!contents.data.empty()) {
    hold(streams, number);
    return &contents;
  }
  const bool listed = !contents.numbers.empty();
  contents.reading = 1;
  int rc = stream ? decode(stream, number, &contents.data) : noStream(number);
  if (rc == 0 && !listed) rc = readList(stream, number, &contents);
  contents.reading = 0;
  if (rc) {
    contents.data.clear();
    fail(&contents, rc);
    return nullptr;
  }
  hold(streams, number);
  return &contents;
}

// The index of `number` in the stream: the directory's when the stream
// lists it there, else the stream's first listing of it; -1 when absent.
int32_t indexIn(const ObjStreamContents& contents, int32_t number, int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(contents.numbers.size()) && contents.numbers[index] == number)
    return index;
  auto found = contents.indexOf.find(number);
  return found == contents.indexOf.end() ? -1 : found->second;
}

// The bytes of object `index`: from its start to the next start, or the end.
int extent(const ObjStreamContents& contents, int32_t index, long* begin, long* end) {
  const long size = static_cast<long>(contents.data.size());
  *begin = contents.starts[index];
  auto next = std::upper_bound(contents.sortedStarts.begin(), contents.sortedStarts.end(), *begin);
  *end = next == contents.sortedStarts.end() ? size : std::min(*next, size);
  return *begin >= 0 && *begin < size ? 0 : kErrUnexpectedFormat;
}

// The keyword "stream" as a token of `length` bytes: no object inside an
// object stream may be a stream.
bool holdsStreamKeyword(const uint8_t* bytes, long length) {
  static constexpr char kKeyword[] = "stream";
  constexpr long kKeywordLength = sizeof kKeyword - 1;
  for (long at = 0; at + kKeywordLength <= length; ++at) {
    if (std::memcmp(bytes + at, kKeyword, kKeywordLength) != 0) continue;
    const bool startsToken = at == 0 || isWhite(bytes[at - 1]) || bytes[at - 1] == '>';
    const bool endsToken = at + kKeywordLength == length || isWhite(bytes[at + kKeywordLength]);
    if (startsToken && endsToken) return true;
  }
  return false;
}

// Runs the interpreter over `length` bytes: the object's value, and what
// follows it (nothing, in a sound stream).
int readValue(FPDoc* doc, const uint8_t* bytes, long length, TRVChain* chain, FPObj values[2], int* count) {
  FPSTRING* text = fpStringCreate(chain, bytes, static_cast<uint32_t>(length));
  FPFeed* feed = text ? fpMemFeedCreate(text, 0) : nullptr;
  if (!feed) return trvGetError();
  int rc = fpFeedReset(feed);
  FPStream file = {};
  file.owner = doc;
  file.topFeed = feed;
  if (rc == 0) rc = xrefRunValues(doc, &file, chain, values, count);
  fpFeedFree(feed);
  return rc;
}

}  // namespace

int xrefReadStreamedObj(FPDoc* doc, FPObjKey key, int32_t stream, int32_t index, TRVChain* chain, FPObj* value) {
  const auto number = static_cast<int32_t>(fpObjKeyNumber(key));
  const auto generation = static_cast<int>(fpObjKeyGeneration(key));
  if (number == stream)
    return trvSetError(kErrUnexpectedFormat, "Object stream %d holds itself", stream);
  const ObjStreamContents* contents = contentsOf(doc, stream);
  if (!contents) return noStream(stream);
  const int32_t at = indexIn(*contents, number, index);
  if (at < 0)
    return trvSetError(kErrDoesNotExist, "Object [%d %d] is not in object stream %d", number, generation, stream);
  long begin = 0;
  long end = 0;
  if (extent(*contents, at, &begin, &end))
    return trvSetError(kErrUnexpectedFormat, "Object [%d %d] lies outside object stream %d", number, generation, stream);
  const uint8_t* bytes = contents->data.data() + begin;
  if (holdsStreamKeyword(bytes, end - begin))
    return trvSetError(kErrUnexpectedFormat, "Object stream %d holds a stream [%d %d]", stream, number, generation);
  int count = 0;
  FPObj values[2] = {};
  int rc = readValue(doc, bytes, end - begin, chain, values, &count);
  *value = values[0];
  const bool isValue = count > 0 && (value->type <= kObjArray || value->type == kObjRef);
  if (rc == 0 && !isValue)
    return trvSetError(kErrUnexpectedFormat, "Object [%d %d] of object stream %d does not read", number, generation,
                       stream);
  return rc;
}

int xrefObjStreamNumbers(FPDoc* doc, int32_t stream, const std::vector<int32_t>** numbers) {
  const ObjStreamContents* contents = contentsOf(doc, stream);
  if (!contents) return noStream(stream);
  *numbers = &contents->numbers;
  return 0;
}
