/*
 * Copies a byte range of an image's samples into a buffer, from the samples loaded in the node or,
 * when there are none, from its stream. The buffer is zeroed before either route starts, so an
 * early exit leaves zeros where no sample arrived. An offset into the stream is reached by reading
 * and dropping what comes before it.
 */
#include "render/image/image_read.h"

#include <algorithm>
#include <cstring>

#include "core/base/error_status.h"
#include "doc/content/image_data.h"
#include "render/ops/image_source.h"

namespace {

// Skipped samples are read through a small block, as the stream delivers them.
constexpr long kSkipChunk = 500;

int exhausted() { return trvSetError(kErrBufferTooSmall, "Image data exhausted"); }

// Reads up to `length` bytes; the count read.
uint64_t readUpTo(VisObj* node, FPStream* stream, uint8_t* destination, uint64_t length) {
  uint64_t got = 0;
  while (got < length) {
    // The cap of 1 << 30 keeps each request within a 32-bit long.
    long want = static_cast<long>(std::min<uint64_t>(length - got, 1u << 30));
    long n = imageSourceRead(node, stream, destination + got, want);
    if (n <= 0) break;
    got += static_cast<uint64_t>(n);
  }
  return got;
}

bool skip(VisObj* node, FPStream* stream, uint64_t offset) {
  uint8_t chunk[kSkipChunk];
  while (offset > 0) {
    long n = imageSourceRead(node, stream, chunk, static_cast<long>(std::min<uint64_t>(offset, kSkipChunk)));
    if (n <= 0) return false;
    offset -= static_cast<uint64_t>(n);
  }
  return true;
}

// A skip that ends early counts as nothing read, so the whole destination becomes zeros.
int readFromStream(uint64_t offset, VisObj* node, uint8_t* destination, uint64_t length) {
  FPStream* stream = imageSourceOpen(node);
  if (!stream) return trvGetError() ? trvGetError() : exhausted();
  uint64_t got = skip(node, stream, offset) ? readUpTo(node, stream, destination, length) : 0;
  imageSourceClose(stream);
  if (got == length) return 0;
  std::memset(destination + got, 0, length - got);
  return exhausted();
}

}  // namespace

int readImageData(uint64_t offset, VisObj* node, uint8_t* destination, uint64_t length) {
  std::memset(destination, 0, length);
  trvClearError();
  VisImage* image = fpVisImage(node);
  // A failed load leaves the stream to be read directly.
  if (fpImagePreLoad(node) != 0) trvClearError();
  if (!image->data) return readFromStream(offset, node, destination, length);
  fpImageApplyDecode(node, image->dataLength);
  // An offset past the end gives 0 here instead of a wrapped unsigned difference. With 100 bytes
  // held, offset 90 and length 20, 10 bytes are copied and the call reports exhaustion.
  uint64_t held = image->dataLength > offset ? image->dataLength - offset : 0;
  uint64_t copied = std::min(held, length);
  if (copied) std::memcpy(destination, image->data + offset, copied);
  return copied == length ? 0 : exhausted();
}
