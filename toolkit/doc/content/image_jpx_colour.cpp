// A JPEG 2000 image may leave out /ColorSpace and /BitsPerComponent: its
// data says what it holds, and the decoder delivers 8-bit samples.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/work_counter.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/image_limits.h"
#include "core/filters/jpx_decoder.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/content/image.h"

namespace {

int missingColourSpace() { return trvSetError(kErrMissingKey, "/ColorSpace needed by image"); }

// The prefix of the data read so far, in one block of the toolkit's
// allocator.
struct Prefix {
  uint8_t* bytes = nullptr;
  std::size_t size = 0;
  ~Prefix() { std::free(bytes); }
};

// Grows the prefix to `want` bytes of the feed (fewer at its end). 0 or 4.
int readMore(FPFeed* feed, Prefix* prefix, std::size_t want) {
  auto* grown = static_cast<uint8_t*>(trvMalloc(want, "JPEG 2000 header"));
  if (!grown) return trvGetError();
  if (prefix->size) std::memcpy(grown, prefix->bytes, prefix->size);
  std::free(prefix->bytes);
  prefix->bytes = grown;
  const std::size_t had = prefix->size;
  for (long n; prefix->size < want &&
               (n = fpFeedRead(feed, grown + prefix->size, static_cast<long>(want - prefix->size))) > 0;)
    prefix->size += static_cast<std::size_t>(n);
  trvWorkAdd(prefix->size - had);
  return 0;
}

// The header lies at the start of the data, but a JP2 file may put large
// boxes (profiles, metadata) before it: the prefix read grows until the
// header reads or the data ends.
constexpr std::size_t kFirstPrefix = std::size_t{1} << 16;

// The layout a decode of the stream's data would give. Only a stream whose
// one filter is JPXDecode is read here: its raw data is the codestream.
int readLayout(FPStream* stream, FPJPXLayout* layout) {
  FPObj* filter = fpDictFind(stream->dict, "Filter", kObjArray);
  if (filter && fpArrayCount(filter->v.array) != 1) return missingColourSpace();
  FPFeed* source = fpStreamSourceFeed(stream);
  if (!source || fpFeedReset(source)) return missingColourSpace();
  Prefix prefix;
  int rc = 0;
  for (std::size_t want = kFirstPrefix;; want *= 4) {
    if ((rc = readMore(source, &prefix, want)) != 0) break;
    rc = fpJPXReadLayout(prefix.bytes, prefix.size, layout);
    if (rc == 0 || prefix.size < want || want >= static_cast<std::size_t>(kMaxEncodedImageBytes)) break;
  }
  fpFeedClose(source);
  return rc;
}

}  // namespace

int fpImageEndsWithJPX(FPDict* dict) {
  FPObj* filter = fpDictFind(dict, "Filter");
  if (filter && filter->type == kObjArray) {
    int32_t count = fpArrayCount(filter->v.array);
    filter = count > 0 ? fpArrayGetObj(filter->v.array, count - 1) : nullptr;
  }
  return filter && filter->type == kObjName && std::strcmp(filter->v.name->text, "JPXDecode") == 0 ? 1 : 0;
}

int fpImageColourFromJPX(FPStream* stream, FPImageInfo* info) {
  if (!fpImageEndsWithJPX(stream->dict)) return missingColourSpace();
  // The header is read once per stream, whatever number of Do use it.
  if (stream->headerRead == 0) {
    FPJPXLayout layout;
    int rc = readLayout(stream, &layout);
    stream->headerRead = rc ? -rc : layout.components;
  }
  if (stream->headerRead == -kErrMissingKey) return missingColourSpace();
  if (stream->headerRead < 0) return trvSetError(-stream->headerRead, "JPEG 2000 image whose header cannot be read");
  const int components = stream->headerRead;
  static const uint8_t kSpaces[] = {kSpaceDeviceGray, 0, kSpaceDeviceRGB, kSpaceDeviceCMYK};
  info->colour = {};
  info->colour.space = kSpaces[components - 1];
  info->colour.count = static_cast<uint8_t>(components);
  info->bitsPerComponent = 8;
  return 0;
}
