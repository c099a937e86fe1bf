/*
 * Hands an image's decoded bytes to the drawing code in open, read, close order; opening also
 * fills in the decode settings that reading later consults to invert samples.
 */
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
  long got = 0;
  while (got < length) {
    const long n = fpStreamRead(stream, buffer + got, length - got);
    if (n <= 0) break;
    got += n;
  }
  // Turns an end of data or an error before the first byte into -1; a request for 0 bytes gives 0.
  if (got == 0 && length > 0) got = -1;
  const FPImageInfo* info = fpImageGetInfo(node);
  if (got <= 0 || !info->decodeSet || (info->bitsPerComponent != 1 && info->bitsPerComponent != 8)) return got;
  int components = info->colour.space == kSpaceIndexed || info->colour.count <= 0 ? 1 : info->colour.count;
  // A byte holds eight one-bit samples, so it is inverted whole, by component 0.
  if (info->bitsPerComponent == 1) components = 1;
  for (long i = 0; i < got; ++i) {
    if (fpImageDecodeInverts(info, static_cast<int>(i % components))) buffer[i] = static_cast<uint8_t>(~buffer[i]);
  }
  return got;
}

void imageSourceClose(FPStream* stream) {
  if (stream) fpStreamClose(stream);
}
