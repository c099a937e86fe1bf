// Object streams (PDF 1.5): objects kept inside another stream's data, one
// after another without "obj" and "endobj", listed at its start by number
// and place. A stream is decoded when one of its objects is first needed,
// and the text of every object it holds is kept then, within a budget for
// all streams: reading a document's objects in number order decodes each
// stream once where the texts fit, and a walk that takes the objects of one
// stream together (fpXrefWalkOrder) decodes each once whatever they take.
// Other orders decode again what was let go. Each object is read from its
// text on its own.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/run_budget.h"
#include "core/parser/xref_internal.h"
#include "core/parser/xref_streams_internal.h"
#include "core/text/pdf_string.h"

namespace {

// Decoded data of one object stream, at most: a stream of objects that are
// no streams has no business being larger.
constexpr std::size_t kObjStreamMaxBytes = std::size_t{256} << 20;
// White space no string can hold (a string has at most 65,536 bytes) stands
// between tokens, where any run of it reads as one byte.
constexpr std::size_t kWhiteRunKept = 65537;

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

// The list of `count` pairs (number, offset from `first`) in `head`, the
// data before `first`. A list cut short lists fewer objects; the others are
// missing, not the stream.
void readList(const std::vector<uint8_t>& head, int32_t count, long first, ObjStreamContents* contents) {
  const long end = std::min<long>(first, static_cast<long>(head.size()));
  long at = 0;
  for (int32_t k = 0; k < count; ++k) {
    long object = 0;
    long offset = 0;
    if (!nextNumber(head, end, &at, &object) || !nextNumber(head, end, &at, &offset)) break;
    if (object > kMaxObjectNumber) continue;
    const auto objectNumber = static_cast<int32_t>(object);
    contents->indexOf.emplace(objectNumber, static_cast<int32_t>(contents->numbers.size()));
    contents->numbers.push_back(objectNumber);
    contents->starts.push_back(first + offset);
  }
}

// The decoded data, pulled a block at a time, within kObjStreamMaxBytes.
class DataReader {
 public:
  DataReader(FPStream* stream, int32_t number) : stream_(stream), number_(number) {}

  // The next block into `block` (at most `room` bytes): its length, 0 at
  // the end (or where a filter met damaged data), -1 past the limit.
  long next(uint8_t* block, long room) {
    const long got = fpStreamRead(stream_, block, room);
    if (got <= 0) return 0;
    if (read_ + static_cast<std::size_t>(got) > kObjStreamMaxBytes) {
      trvSetError(kErrLimitCheck, "Object stream %d is over %zu bytes decoded", number_, kObjStreamMaxBytes);
      return -1;
    }
    read_ += static_cast<std::size_t>(got);
    return got;
  }
  std::size_t read() const { return read_; }

 private:
  FPStream* stream_;
  int32_t number_;
  std::size_t read_ = 0;
};

// Takes the data past the list as it comes and keeps the text of each
// segment: the bytes from one start of an object to the next start (the
// last to the end of the data), without the white space around them, and
// with a run of white space longer than any string as one byte.
class TextCollector {
 public:
  TextCollector(std::vector<long> starts, std::string* texts) : starts_(std::move(starts)), texts_(texts) {
    segments_.reserve(starts_.size());
  }

  // `length` bytes of the data from `position` on.
  void take(const uint8_t* bytes, long length, long position) {
    for (long k = 0; k < length;) {
      while (next_ < starts_.size() && position + k >= starts_[next_]) open();
      const long end = next_ < starts_.size() ? std::min(length, starts_[next_] - position) : length;
      if (!segments_.empty()) put(bytes + k, end - k);
      k = end;
    }
  }

  // Ends the last segment; the place of each segment's text, in the order
  // of the starts.
  std::vector<std::pair<long, long>> finish() {
    close();
    dropEndstream();
    return std::move(segments_);
  }

  const std::vector<long>& starts() const { return starts_; }

 private:
  void open() {
    close();
    segments_.emplace_back(static_cast<long>(texts_->size()), 0);
    ++next_;
  }

  void close() {
    if (!segments_.empty()) segments_.back().second = static_cast<long>(texts_->size()) - segments_.back().first;
    white_.clear();
    whiteOverflow_ = whiteEol_ = false;
  }

  // `length` bytes of the open segment, a run of white space or of other
  // bytes at a time.
  void put(const uint8_t* bytes, long length) {
    for (long k = 0; k < length;) {
      long end = k;
      const bool white = isWhite(bytes[k]);
      while (end < length && isWhite(bytes[end]) == white) ++end;
      if (white)
        putWhite(bytes + k, end - k);
      else
        putText(bytes + k, end - k);
      k = end;
    }
  }

  // White space is kept only between text, a run longer than any string as
  // one byte.
  void putWhite(const uint8_t* bytes, long length) {
    if (static_cast<long>(texts_->size()) == segments_.back().first) return;
    const auto* chars = reinterpret_cast<const char*>(bytes);
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(length), kWhiteRunKept - white_.size());
    white_.append(chars, kept);
    whiteOverflow_ = whiteOverflow_ || kept < static_cast<std::size_t>(length);
    whiteEol_ = whiteEol_ || std::memchr(chars, '\n', length) || std::memchr(chars, '\r', length);
  }

  void putText(const uint8_t* bytes, long length) {
    if (whiteOverflow_)
      texts_->push_back(whiteEol_ ? '\n' : ' ');
    else
      texts_->append(white_);
    white_.clear();
    whiteOverflow_ = whiteEol_ = false;
    texts_->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  }

  // A stream whose /Length was too short or too long is read up to the end
  // of the line holding "endstream": that keyword is no data of its objects.
  void dropEndstream() {
    static constexpr char kKeyword[] = "endstream";
    constexpr long kKeywordLength = sizeof kKeyword - 1;
    if (segments_.empty()) return;
    auto& [begin, length] = segments_.back();
    if (length < kKeywordLength || texts_->compare(begin + length - kKeywordLength, kKeywordLength, kKeyword) != 0)
      return;
    length -= kKeywordLength;
    while (length > 0 && isWhite(static_cast<uint8_t>((*texts_)[begin + length - 1]))) --length;
    texts_->resize(begin + length);
  }

  std::vector<long> starts_;
  std::size_t next_ = 0;
  std::string* texts_;
  std::vector<std::pair<long, long>> segments_;
  std::string white_;
  bool whiteOverflow_ = false;
  bool whiteEol_ = false;
};

// The distinct starts of the listed objects, in order.
std::vector<long> segmentStarts(const ObjStreamContents& contents) {
  std::vector<long> starts = contents.starts;
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// Each object's text: its segment's, or none when its start lies past the
// `size` bytes of data.
void placeTexts(const TextCollector& collector, const std::vector<std::pair<long, long>>& segments, long size,
                ObjStreamContents* contents) {
  const std::vector<long>& starts = collector.starts();
  contents->textOf.assign(contents->starts.size(), {-1, 0});
  for (std::size_t k = 0; k < contents->starts.size(); ++k) {
    const long start = contents->starts[k];
    const auto segment = static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), start) - starts.begin());
    if (start < size && segment < segments.size()) contents->textOf[k] = segments[segment];
  }
}

// Decodes the stream once through: the list from the data before /First
// (unless it was read before), then the objects' texts. A filter that meets
// damaged data ends the data early: the objects before the damage still
// read. The decoded bytes are work of the running budget.
int decode(FPDoc* doc, FPStream* stream, int32_t number, ObjStreamContents* contents) {
  const int32_t count = fpDictIntOr(stream->dict, "N", -1);
  const int32_t first = fpDictIntOr(stream->dict, "First", -1);
  if (count < 0 || first < 0) return trvSetError(kErrUnexpectedFormat, "Object stream %d has no /N or /First", number);
  trvClearError();
  if (int rc = fpStreamReset(stream)) return rc;
  DataReader reader(stream, number);
  std::vector<uint8_t> head;
  uint8_t block[16384];
  long got = 0;
  while (head.size() < static_cast<std::size_t>(first) && (got = reader.next(block, sizeof block)) > 0)
    head.insert(head.end(), block, block + got);
  if (contents->numbers.empty()) readList(head, count, first, contents);
  contents->texts.clear();
  TextCollector collector(segmentStarts(*contents), &contents->texts);
  if (head.size() > static_cast<std::size_t>(first))
    collector.take(head.data() + first, static_cast<long>(head.size()) - first, first);
  for (long position = static_cast<long>(head.size()); got >= 0 && (got = reader.next(block, sizeof block)) > 0;
       position += got)
    collector.take(block, got, position);
  fpStreamClose(stream);
  fpRunAddWork(doc, static_cast<int64_t>(reader.read()));
  ++xrefStreamsOf(doc->xref)->decodes;
  if (got < 0) return kErrLimitCheck;
  const int rc = trvGetError();
  trvClearError();
  if (reader.read() == 0 && rc) return rc;
  placeTexts(collector, collector.finish(), static_cast<long>(reader.read()), contents);
  return 0;
}

void release(ObjStreamContents* contents) {
  std::string().swap(contents->texts);
  contents->textOf.clear();
  contents->held = 0;
}

// Holds the stream's texts among those read last. Past the limit the
// streams used longest ago let theirs go, all but the one in use and those
// kept.
void hold(XrefStreams* streams, int32_t number) {
  ObjStreamContents& contents = streams->read[number];
  if (!contents.held) {
    contents.held = 1;
    streams->heldBytes += contents.texts.size();
  } else {
    streams->held.remove(number);
  }
  streams->held.push_front(number);
  for (auto at = streams->held.end(); streams->heldBytes > streams->heldLimit && at != streams->held.begin();) {
    ObjStreamContents& oldest = streams->read[*--at];
    if (oldest.kept || *at == number) continue;
    streams->heldBytes -= oldest.texts.size();
    release(&oldest);
    at = streams->held.erase(at);
  }
}

// Keeps a stream decoded a second time while the kept texts fit in the
// limit, so that objects read in number order from streams taken in turn
// decode those streams at most twice; the others are decoded again as
// often as they are let go, and nothing is refused.
void keepAgain(XrefStreams* streams, ObjStreamContents* contents) {
  if (contents->kept || streams->keptBytes + contents->texts.size() > streams->heldLimit) return;
  contents->kept = 1;
  streams->keptBytes += contents->texts.size();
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

// Decodes object stream `number` (null when it did not load) and holds its
// texts. Null with the error of its reading.
ObjStreamContents* decodeHeld(FPDoc* doc, XrefStreams* streams, FPStream* stream, int32_t number) {
  ObjStreamContents& contents = streams->read[number];
  contents.reading = 1;
  int rc = stream ? decode(doc, stream, number, &contents) : noStream(number);
  contents.reading = 0;
  if (rc) {
    release(&contents);
    fail(&contents, rc);
    return nullptr;
  }
  if (contents.decodes++ > 0) keepAgain(streams, &contents);
  hold(streams, number);
  return &contents;
}

// The contents of object stream `number`, decoded when its texts are not
// held. Null with the error of its reading, kept for later reads.
ObjStreamContents* contentsOf(FPDoc* doc, int32_t number) {
  XrefStreams* streams = xrefStreamsOf(doc->xref);
  if (!streams) return nullptr;
  ObjStreamContents& contents = streams->read[number];
  if (contents.code) {
    trvSetError(contents.code, "%s", contents.message.c_str());
    return nullptr;
  }
  if (contents.held) {
    hold(streams, number);
    return &contents;
  }
  if (contents.reading) {
    trvSetError(kErrUnexpectedFormat, "Loop reading object stream %d", number);
    return nullptr;
  }
  // Loading the stream may rebuild the directory, which reads the object
  // streams it finds, this one among them.
  FPStream* stream = streamObject(doc, number);
  if (contents.held) {
    hold(streams, number);
    return &contents;
  }
  return decodeHeld(doc, streams, stream, number);
}

// The index of `number` in the stream: the directory's when the stream
// lists it there, else the stream's first listing of it; -1 when absent.
int32_t indexIn(const ObjStreamContents& contents, int32_t number, int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(contents.numbers.size()) && contents.numbers[index] == number)
    return index;
  auto found = contents.indexOf.find(number);
  return found == contents.indexOf.end() ? -1 : found->second;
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
  // A copy the feed owns, gone with it: the object's values are made in the
  // chain, its text need not stay there.
  FPSTRING* text = fpStringCreate(nullptr, bytes, static_cast<uint32_t>(length));
  FPFeed* feed = text ? fpMemFeedCreate(text, 1) : nullptr;
  if (!feed) {
    std::free(text);
    return trvGetError();
  }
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
  const auto [begin, length] = contents->textOf[at];
  if (begin < 0)
    return trvSetError(kErrUnexpectedFormat, "Object [%d %d] lies outside object stream %d", number, generation, stream);
  const auto* bytes = reinterpret_cast<const uint8_t*>(contents->texts.data()) + begin;
  if (holdsStreamKeyword(bytes, length))
    return trvSetError(kErrUnexpectedFormat, "Object stream %d holds a stream [%d %d]", stream, number, generation);
  int count = 0;
  FPObj values[2] = {};
  int rc = readValue(doc, bytes, length, chain, values, &count);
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
