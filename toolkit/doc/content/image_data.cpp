// Image samples in memory and the Decode inversion.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/filters/image_limits.h"
#include "core/objects/object_access.h"
#include "core/filters/stream.h"
#include "core/base/trace.h"
#include "core/objects/dict_find.h"
#include "doc/content/image_data.h"
#include "doc/content/image.h"
#include "core/filters/feed.h"

namespace {

// Accepts both forms an image object takes: a stream, whose dictionary is used, or a bare
// dictionary. Any other type gives null.
FPDict* imageDict(const FPObj* image) {
  if (!image) return nullptr;
  if (image->type == kObjFile) return image->v.stream ? image->v.stream->dict : nullptr;
  return image->type == kObjDict ? image->v.dict : nullptr;
}

// Inverts the samples of `bytes` as the Decode array asks; an involution,
// so a second run takes the first back.
void invertSamples(const FPImageInfo* info, uint8_t* bytes, uint32_t count) {
  // At one bit a sample, flipping a byte inverts eight samples at once, so the first pair of the
  // array decides for the whole block. Depths other than 1 and 8 are left as they are.
  if (info->bitsPerComponent == 1) {
    if (!fpImageDecodeInverts(info, 0)) return;
    for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
  } else if (info->bitsPerComponent == 8) {
    int components = info->colour.count > 0 ? info->colour.count : 1;
    for (uint32_t i = 0; i < count; ++i) {
      // Samples are interleaved, so the remainder names the component: with three components, byte
      // 4 belongs to component 1. The fallback to 1 above keeps the divisor from being 0.
      if (fpImageDecodeInverts(info, static_cast<int>(i % components))) bytes[i] = static_cast<uint8_t>(~bytes[i]);
    }
  }
}

// Fills `block` from the stream; the bytes read.
uint64_t readSamples(FPStream* stream, uint8_t* block, uint64_t size) {
  uint64_t got = 0;
  // A read may deliver less than asked, so reading goes on until the block is full. The end of the
  // data and a read error both end the loop, and the caller sees only a short count.
  while (got < size) {
    long n = fpStreamRead(stream, block + got, static_cast<long>(size - got));
    if (n <= 0) break;
    got += static_cast<uint64_t>(n);
  }
  return got;
}

}  // namespace

int fpImageDecodeInverts(const FPImageInfo* info, int component) {
  if (!info->decodeSet || (info->bitsPerComponent != 1 && info->bitsPerComponent != 8)) return 0;
  // Picks the upper value of the component's pair: component 2 looks at index 5. An upper value of
  // 0, as in [1 0], means inverted; a pair missing from a short array means not inverted.
  int index = info->bitsPerComponent == 1 ? 1 : 2 * component + 1;
  return index < info->decodeCount && info->decode[index] == 0;
}

void fpImageReadDecode(FPImageInfo* info, const FPObj* image) {
  // Values already read are kept, so repeated calls cost nothing and change nothing.
  if (info->decodeSet) return;
  FPObj* decode = fpDictFind(imageDict(image), "Decode");
  if (!decode) decode = fpDictFind(imageDict(image), "D");
  if (!decode || decode->type != kObjArray) {
    info->decodeSet = 0;
    return;
  }
  int count = 0;
  for (int32_t i = 0; i < fpArrayCount(decode->v.array) && count < kImageMaxDecodeValues; ++i) {
    FPObj* value = fpArrayGetObj(decode->v.array, i);
    // The first entry that is not a number ends the list, and the values before it still count.
    if (!value || (value->type != kObjInt && value->type != kObjReal)) break;
    info->decode[count++] = fpObjToFloat(value);
  }
  info->decodeCount = static_cast<uint8_t>(count);
  if (count >= 2) {
    info->decodeMin = info->decode[0];
    info->decodeMax = info->decode[1];
  }
  info->decodeSet = 1;
}

// An image with no area, components or depth is no error: it gives 0 with a size of 0, which the
// caller must handle. A negative size is reported as too large.
int fpImageDataSize(const FPImageInfo* info, const char* what, uint64_t* bytes) {
  *bytes = 0;
  if (info->width < 0 || info->height < 0) {
    return fpImageTooLarge(what, static_cast<uint32_t>(info->width), static_cast<uint32_t>(info->height));
  }
  int components = info->colour.count;
  if (info->width == 0 || info->height == 0 || components == 0 || info->bitsPerComponent == 0) return 0;
  return fpImageSizeCheck(static_cast<uint64_t>(info->width), static_cast<uint64_t>(info->height), components,
                          info->bitsPerComponent, what, bytes);
}

// Caps what the stream may decode to at the size the dictionary promises, so data that expands far
// beyond its image is cut off.
void fpImageLimitDecoding(FPStream* stream, const FPImageInfo* info) {
  if (!stream || info->width <= 0 || info->height <= 0) return;
  int components = info->colour.count;
  int bits = info->bitsPerComponent;
  // JPEG 2000 data need not give /BitsPerComponent and may hold an alpha
  // channel beside its colours (/SMaskInData): its decoder gives a byte for
  // each sample of each.
  if (fpImageEndsWithJPX(stream->dict)) {
    // A three-component image is thus allowed four bytes a pixel. One whose colour count is still
    // 0 gets a limit for a single component instead of being passed over below.
    components += 1;
    bits = 8;
  }
  if (components == 0 || bits == 0) return;
  uint64_t size = 0;
  if (fpImageSizeCheck(static_cast<uint64_t>(info->width), static_cast<uint64_t>(info->height), components, bits,
                       "Image", &size) != 0) {
    // The limit is only a precaution here, so a size that fails the check must not leave an error
    // behind; the stream keeps the limit it had.
    trvClearError();
    return;
  }
  stream->decodedLimit = size;
  // A feed already on the stream carries its own limit and would otherwise go on with the old one.
  if (stream->topFeed) stream->topFeed->decodedLimit = size;
}

int fpImageApplyDecode(VisObj* node, uint32_t count) {
  VisImage* image = fpVisImage(node);
  // The flag makes the inversion happen once; a second run would bring back the raw samples.
  if (image->decodeApplied || !image->data || !image->info.decodeSet) return 0;
  invertSamples(&image->info, image->data, count < image->dataLength ? count : image->dataLength);
  image->decodeApplied = 1;
  return 0;
}

// Loads the samples once and leaves them decoded in the node; a node that has data, or is of
// another kind, is left alone. The Decode values are read first because the inversion at the end
// depends on them, and the limit is set before the reset so that it holds for the whole read.
int fpImagePreLoad(VisObj* node) {
  if (!node || node->kind != kVisImage) return 0;
  VisImage* image = fpVisImage(node);
  if (image->data) return 0;
  FPImageInfo* info = &image->info;
  fpImageReadDecode(info, &image->image);
  FPStream* stream = image->image.type == kObjFile ? image->image.v.stream : nullptr;
  uint64_t size = 0;
  if (int rc = fpImageDataSize(info, "fpImagePreLoad", &size)) return rc;
  fpImageLimitDecoding(stream, info);
  fpStreamClose(stream);
  if (int rc = fpStreamReset(stream)) return rc;
  if (size == 0) return 0;
  auto* block = static_cast<uint8_t*>(trvMalloc(size, "fpImagePreLoad"));
  if (!block) return trvGetError();
  uint64_t got = readSamples(stream, block, size);
  fpStreamClose(stream);
  // Short data is not an error: the node keeps what arrived, and dataLength records the bytes
  // really read, not the size asked for.
  if (got < size) {
    trvTrace("Asked for %llu bytes of image data, read %llu\n", static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(got));
  }
  // An empty block would never be freed: the cache frees only what it counts.
  if (got == 0) {
    std::free(block);
    return 0;
  }
  image->data = block;
  image->dataLength = static_cast<uint32_t>(got);
  // Has to be cleared before the call below, which does nothing while the flag is set.
  image->decodeApplied = 0;
  return fpImageApplyDecode(node, image->dataLength);
}

uint8_t* fpImageCopyUndecoded(const VisObj* node) {
  const VisImage* image = fpVisImage(node);
  if (!image->data || image->dataLength == 0) return nullptr;
  auto* copy = static_cast<uint8_t*>(trvMalloc(image->dataLength, "image raw data"));
  if (!copy) return nullptr;
  std::memcpy(copy, image->data, image->dataLength);
  // Inverting the copy again restores the samples as the stream gave them, while the node's own
  // block stays decoded. The copy is a separate heap block that passes to the caller.
  if (image->decodeApplied) invertSamples(&image->info, copy, image->dataLength);
  return copy;
}
