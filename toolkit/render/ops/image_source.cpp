#include "render/ops/image_source.h"

#include "core/base/error_status.h"
#include "core/filters/stream.h"
#include "core/objects/object_access.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"

FPStream* imageSourceOpen(VisObj* node) {
  FPObj* image = fpImageGetStreamObj(node);
  FPStream* stream = fpObjGetStream(image);
  if (stream) fpImageReadDecode(fpImageGetInfo(node), image);
  return stream;
}

long imageSourceRead(VisObj* node, FPStream* stream, uint8_t* buffer, long length) {
  long got = fpStreamRead(stream, buffer, length);
  const FPImageInfo* info = fpImageGetInfo(node);
  if (got <= 0 || !info->decodeSet) return got;
  if (info->bitsPerComponent == 1 && info->decodeCount >= 2 && info->decode[1] == 0) {
    for (long i = 0; i < got; ++i) buffer[i] = static_cast<uint8_t>(~buffer[i]);
  } else if (info->bitsPerComponent == 8) {
    int components = info->colour.space == kSpaceIndexed ? 1 : info->colour.count;
    if (components <= 0) return got;
    for (long i = 0; i < got; ++i) {
      int j = static_cast<int>(i % components);
      if (2 * j + 1 < info->decodeCount && info->decode[2 * j + 1] == 0) buffer[i] = static_cast<uint8_t>(~buffer[i]);
    }
  }
  return got;
}

void imageSourceClose(FPStream* stream) {
  if (stream) fpStreamClose(stream);
}
