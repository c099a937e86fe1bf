// A JPEG 2000 image may leave out /ColorSpace and /BitsPerComponent: its
// data says what it holds, and the decoder delivers 8-bit samples.
#include <cstring>
#include <vector>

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

// The last filter of the stream's /Filter is JPXDecode.
bool endsWithJPX(FPDict* dict) {
  FPObj* filter = fpDictFind(dict, "Filter");
  if (filter && filter->type == kObjArray) {
    int32_t count = fpArrayCount(filter->v.array);
    filter = count > 0 ? fpArrayGetObj(filter->v.array, count - 1) : nullptr;
  }
  return filter && filter->type == kObjName && std::strcmp(filter->v.name->text, "JPXDecode") == 0;
}

int missingColourSpace() { return trvSetError(kErrMissingKey, "/ColorSpace needed by image"); }

// Up to `count` bytes of the feed appended to `bytes`.
void readMore(FPFeed* feed, std::vector<uint8_t>& bytes, std::size_t count) {
  std::size_t have = bytes.size(), got = 0;
  bytes.resize(have + count);
  for (long n; got < count && (n = fpFeedRead(feed, bytes.data() + have + got, static_cast<long>(count - got))) > 0;)
    got += static_cast<std::size_t>(n);
  bytes.resize(have + got);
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
  std::vector<uint8_t> bytes;
  int rc = 0;
  for (std::size_t want = kFirstPrefix;; want *= 4) {
    readMore(source, bytes, want - bytes.size());
    rc = fpJPXReadLayout(bytes.data(), bytes.size(), layout);
    if (rc == 0 || bytes.size() < want || want >= static_cast<std::size_t>(kMaxEncodedImageBytes)) break;
  }
  fpFeedClose(source);
  return rc;
}

}  // namespace

int fpImageColourFromJPX(FPStream* stream, FPImageInfo* info) {
  if (!endsWithJPX(stream->dict)) return missingColourSpace();
  FPJPXLayout layout;
  if (int rc = readLayout(stream, &layout)) return rc;
  static const uint8_t kSpaces[] = {kSpaceDeviceGray, 0, kSpaceDeviceRGB, kSpaceDeviceCMYK};
  info->colour = {};
  info->colour.space = kSpaces[layout.components - 1];
  info->colour.count = static_cast<uint8_t>(layout.components);
  info->bitsPerComponent = 8;
  return 0;
}
