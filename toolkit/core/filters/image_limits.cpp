/*
 * Size and memory limits for the image decoders, worked out in 64-bit arithmetic that cannot wrap;
 * the encoded budget builds on the work budget.
 */
#include "core/filters/image_limits.h"

#include <algorithm>
#include <cinttypes>

#include "core/base/error_status.h"

int fpImageSizeCheck(uint64_t width, uint64_t height, int components, int bitsPerSample,
                     const char* what, uint64_t* bytes) {
  *bytes = 0;
  // Each factor is bounded before it multiplies, so nothing here can wrap.
  bool fits = components >= 1 && components <= 64 && bitsPerSample >= 1 && bitsPerSample <= 64 &&
              width <= kMaxImageBytes * 8 && height <= kMaxImageBytes;
  uint64_t rowBytes = 0;
  if (fits) {
    rowBytes = (width * static_cast<uint64_t>(components) * static_cast<uint64_t>(bitsPerSample) + 7) / 8;
    // Dividing the limit keeps the product from being formed before it is known to fit. A zero
    // width gives zero-byte rows, which pass here without a division by zero.
    fits = rowBytes <= kMaxImageBytes && (rowBytes == 0 || height <= kMaxImageBytes / rowBytes);
  }
  if (!fits) return fpImageTooLarge(what, width, height);
  *bytes = rowBytes * height;
  return 0;
}

uint64_t fpImageWorkBudget(uint64_t decodedLimit, unsigned factor) {
  if (decodedLimit == 0 || decodedLimit > kMaxImageBytes) return kMaxImageBytes;
  // The limit is at most 2^30 here, so the product cannot wrap. A limit of 1000 with factor 4
  // gives 4000 + 1048576 = 1052576.
  return std::min<uint64_t>(kMaxImageBytes, decodedLimit * factor + (uint64_t{1} << 20));
}

long fpImageEncodedBudget(uint64_t decodedLimit) {
  return static_cast<long>(std::min<uint64_t>(kMaxEncodedImageBytes, fpImageWorkBudget(decodedLimit, 4)));
}

int fpImageTooLarge(const char* what, uint64_t width, uint64_t height) {
  return trvSetError(kErrLimitCheck, "Image too large (%s %" PRIu64 " x %" PRIu64 ")", what, width, height);
}
