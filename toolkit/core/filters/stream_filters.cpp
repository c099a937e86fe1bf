// The filter chain of a stream: one feed per name of its /Filter entry.
#include <cstring>

#include "core/objects/array.h"
#include "core/filters/dct_feed_internal.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/filter_params_internal.h"
#include "core/filters/jpx_feed_internal.h"
#include "core/filters/stream.h"

namespace {

// Makes the feed of one filter over `upstream`, the stream's top feed.
typedef FPFeed* (*FilterMaker)(FPFeed* upstream, long length, FPStream* stream, int32_t index);

struct FilterName {
  const char* longName;
  const char* shortName;  // null where the filter has none
  FilterMaker make;
};

FPFeed* makeAHx(FPFeed* upstream, long length, FPStream*, int32_t) { return fpAHxFeedCreate(upstream, length); }

FPFeed* makeA85(FPFeed* upstream, long length, FPStream*, int32_t) { return fpA85FeedCreate(upstream, length); }

// The encoded length is dropped here: this feed gets only its upstream and its parameters.
FPFeed* makeLZW(FPFeed* upstream, long, FPStream* stream, int32_t index) {
  return fpLZWFeedCreateFromDict(upstream, fpStreamGetDecodeParms(stream, index));
}

FPFeed* makeFlate(FPFeed* upstream, long length, FPStream* stream, int32_t index) {
  return fpFlateFeedCreate(upstream, length, fpStreamGetDecodeParms(stream, index));
}

FPFeed* makeRL(FPFeed* upstream, long length, FPStream*, int32_t) { return fpRLFeedCreate(upstream, length); }

FPFeed* makeCCITT(FPFeed* upstream, long length, FPStream* stream, int32_t index) {
  return fpCCITTFeedCreateFromDict(upstream, length, fpStreamGetDecodeParms(stream, index));
}

FPFeed* makeDCT(FPFeed* upstream, long length, FPStream*, int32_t) { return fpDCTFeedCreate(upstream, length); }

// The stream supplies the opacity setting, not the parameter dictionary; without a stream the
// setting is off.
FPFeed* makeJPX(FPFeed* upstream, long length, FPStream* stream, int32_t) {
  return fpJPXFeedCreate(upstream, length, stream && stream->jpxOpacity);
}

FPFeed* makeJBIG2(FPFeed* upstream, long length, FPStream* stream, int32_t index) {
  return fpJBIG2FeedCreateFromDict(upstream, length, fpStreamGetDecodeParms(stream, index));
}

// The security handler deciphers at the stream's source what a /Crypt
// filter names: in the chain the filter passes the data on.
FPFeed* makeCrypt(FPFeed* upstream, long, FPStream*, int32_t) { return upstream; }

const FilterName kFilterNames[] = {
    {.longName = "ASCIIHexDecode", .shortName = "AHx", .make = makeAHx},
    {.longName = "FlateDecode", .shortName = "Fl", .make = makeFlate},
    {.longName = "ASCII85Decode", .shortName = "A85", .make = makeA85},
    {.longName = "LZWDecode", .shortName = "LZW", .make = makeLZW},
    {.longName = "DCTDecode", .shortName = "DCT", .make = makeDCT},
    {.longName = "RunLengthDecode", .shortName = "RL", .make = makeRL},
    {.longName = "JPXDecode", .shortName = nullptr, .make = makeJPX},
    {.longName = "JBIG2Decode", .shortName = nullptr, .make = makeJBIG2},
    {.longName = "CCITTFaxDecode", .shortName = "CCF", .make = makeCCITT},
    {.longName = "Crypt", .shortName = nullptr, .make = makeCrypt},
};

// Names match exactly, case included, in either form. The null check matters because some filters
// have no short name and strcmp cannot take null.
const FilterName* findFilter(const char* name) {
  for (const FilterName& entry : kFilterNames)
    if (std::strcmp(name, entry.longName) == 0 || (entry.shortName && std::strcmp(name, entry.shortName) == 0))
      return &entry;
  return nullptr;
}

int addFilters(FPDoc* doc, FPStream* stream, const FPObj* filter);

}  // namespace

int fpStreamAddFilter(const char* name, FPStream* stream, long length, int32_t index) {
  const FilterName* filter = findFilter(name);
  if (!filter) return trvSetError(kErrDoesNotExist, "Unknown filter for stream '%s'", name);
  if (!stream->topFeed) return trvSetError(kErrReadFailed, "Stream has no data");
  // The maker may return the very feed it was given, as makeCrypt does; the chain then keeps its
  // height and the lines below act on the existing top feed.
  FPFeed* feed = filter->make(stream->topFeed, length, stream, index);
  // The top feed is replaced only after success, so a failed maker leaves the stream's chain
  // pointer as it was. A maker that failed without setting an error still yields a nonzero code
  // here, or the caller would take the null for success.
  if (!feed) return trvGetError() ? trvGetError() : trvSetError(kErrInternal, "Filter '%s' not made", name);
  fpFeedSetInline(feed, stream->isInline);
  stream->topFeed = feed;
  return 0;
}

// The limit is set after all filters are stacked, since only then is the top feed known. An empty
// array stacks nothing and succeeds, which puts the limit on the feed that was already on top. On
// failure no limit is set.
int fpStreamBuildFilters(FPDoc* doc, FPStream* stream, const FPObj* filter) {
  int rc = addFilters(doc, stream, filter);
  // Only the last filter's output is what the stream's reader takes.
  if (rc == 0 && stream->topFeed) stream->topFeed->decodedLimit = stream->decodedLimit;
  return rc;
}

namespace {

// Array order is decoding order. For [/ASCII85Decode /FlateDecode] the first pass puts the ASCII85
// feed over the source, the second puts Flate over that, and readers take Flate's output. The
// index passed along pairs each filter with its own parameters, so Flate here asks for element 1
// of a /DecodeParms array; a lone name uses index 0.
int addFilters(FPDoc*, FPStream* stream, const FPObj* filter) {
  if (filter->type == kObjName) return fpStreamAddFilter(filter->v.name->text, stream, stream->length, 0);
  if (filter->type != kObjArray) return trvSetError(kErrTypeCheck, "stream:Filter must be name or array");
  FPArray* names = filter->v.array;
  // Checked before anything is stacked, so a refused array leaves the chain untouched; exactly 32
  // names still pass.
  if (names->count > kMaxStreamFilters)
    return trvSetError(kErrOutOfRange, "Too many filters for stream (%d)", static_cast<int>(names->count));
  for (int32_t i = 0; i < names->count; ++i) {
    // Some producers store the names as indirect objects; they are followed.
    const FPObj* name = fpArrayGetObj(names, i);
    // A bad element at position 2 is found with filters 0 and 1 already stacked. They are not
    // undone here; fpStreamOpen frees them down to the source.
    if (!name || name->type != kObjName) return trvSetError(kErrTypeCheck, "stream:Filter elements must be names");
    if (int rc = fpStreamAddFilter(name->v.name->text, stream, stream->length, i)) return rc;
  }
  return 0;
}

}  // namespace
