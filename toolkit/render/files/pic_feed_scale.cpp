// Scaling one output row from the feed's source rows, by sample layout:
// box averages for 8-bit samples, thresholded boxes for 1-bit ones, the
// nearest sample for paletted ones, and whole rows for the rest.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/files/pic_data_feed.h"

namespace {

// The box of output position `p` along an axis of `scale` source units a
// step and `size` source units: [first, end), at least one unit.
void boxOf(double start, double scale, int32_t size, int32_t* first, int32_t* end) {
  // The box is centred on start before rounding: with scale 2.5 and start 2, low is trunc(1.25) =
  // 1 and the end is trunc(4.0) = 4, so units 1 to 3 count.
  auto low = static_cast<int32_t>(std::trunc(start - scale / 2 + 0.5));
  *first = std::clamp(low, 0, size - 1);
  // When enlarging, the rounded end can fall on first itself (scale 0.25 adds only 0.75), and the
  // clamp then widens the box to one unit. The averaging callers divide by the box's area, so an
  // empty box would be a division by zero.
  auto high = static_cast<int32_t>(std::trunc(*first + scale + 0.5));
  *end = std::clamp(high, *first + 1, size);
}

// The clamp is needed by callers that add 0.5: 2 units stretched to 8 put step 7 at 1.75 + 0.5 =
// 2.25, one past the last unit.
int32_t nearest(double position, int32_t size) {
  return std::clamp(static_cast<int32_t>(std::trunc(position)), 0, size - 1);
}

int scaleBytes(PicDataFeed* feed, int32_t y, uint8_t* out) {
  int32_t y0, y1;
  boxOf(std::trunc(y * feed->yScale), feed->yScale, feed->imageHeight, &y0, &y1);
  // Filling comes before imageFeedSourceRow, which gives the zero row for anything outside the
  // cache. A fill may move or replace the cache, so row pointers are fetched afresh after it.
  if (int rc = imageFeedFillCache(feed, y0, y1)) return rc;
  // At most four components are averaged, to fit sums, while stride keeps the real pixel size; the
  // memset below leaves any further components 0.
  int components = std::clamp(feed->components, 1, 4);
  int stride = std::max(feed->components, 1);
  for (int32_t x = 0; x < feed->outWidth; ++x) {
    int32_t x0, x1;
    boxOf(std::trunc(x * double{feed->xScale}), feed->xScale, feed->imageWidth, &x0, &x1);
    uint32_t sums[4] = {0, 0, 0, 0};
    for (int32_t row = y0; row < y1; ++row) {
      const uint8_t* source = imageFeedSourceRow(feed, row);
      for (int32_t column = x0; column < x1; ++column)
        for (int c = 0; c < components; ++c) sums[c] += source[int64_t{column} * stride + c];
    }
    uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
    uint8_t* pixel = out + int64_t{x} * stride;
    std::memset(pixel, 0, static_cast<std::size_t>(stride));
    for (int c = 0; c < components; ++c) pixel[c] = static_cast<uint8_t>(sums[c] / count);
  }
  return 0;
}

int scaleBits(PicDataFeed* feed, int32_t y, uint8_t* out) {
  int32_t y0, y1;
  // The start keeps its fraction here, unlike in scaleBytes: at scale 1.5, row 1 begins its box at
  // source row 1, not 0.
  boxOf(y * feed->yScale, feed->yScale, feed->imageHeight, &y0, &y1);
  if (int rc = imageFeedFillCache(feed, y0, y1)) return rc;
  // Pixels are only ORed in below, so the row must start cleared.
  std::memset(out, 0, static_cast<std::size_t>(feed->outRowBytes));
  for (int32_t x = 0; x < feed->outWidth; ++x) {
    int32_t x0, x1;
    boxOf(x * double{feed->xScale}, feed->xScale, feed->imageWidth, &x0, &x1);
    uint32_t sum = 0;
    for (int32_t row = y0; row < y1; ++row) {
      const uint8_t* source = imageFeedSourceRow(feed, row);
      for (int32_t column = x0; column < x1; ++column) sum += ((source[column / 8] >> (7 - column % 8)) & 1) * 255u;
    }
    // A box half set stays 0: 2 of 4 bits give 510 / 4 = 127, while 3 of 4 give 191 and set the
    // pixel.
    if (sum / static_cast<uint32_t>((y1 - y0) * (x1 - x0)) > 127) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  return 0;
}

int scaleNibbles(PicDataFeed* feed, int32_t y, uint8_t* out) {
  // Palette indices are picked, not averaged: the mean of indices 2 and 8 would name the unrelated
  // entry 5.
  int32_t row = nearest(y * feed->yScale + 0.5, feed->imageHeight);
  if (int rc = imageFeedFillCache(feed, row, row)) return rc;
  const uint8_t* source = imageFeedSourceRow(feed, row);
  std::memset(out, 0, static_cast<std::size_t>(feed->outRowBytes));
  for (int32_t i = 0; i < feed->outWidth; ++i) {
    int32_t column = nearest(i * double{feed->xScale} + 0.5, feed->imageWidth);
    // Even columns sit in the high nibble, on both the reading and the writing side.
    uint8_t nibble = column % 2 ? source[column / 2] & 0x0F : source[column / 2] >> 4;
    out[i / 2] |= static_cast<uint8_t>(i % 2 ? nibble : nibble << 4);
  }
  return 0;
}

int scalePaletteBytes(PicDataFeed* feed, int32_t y, uint8_t* out) {
  int32_t row = nearest(y * feed->yScale, feed->imageHeight);
  if (int rc = imageFeedFillCache(feed, row, row)) return rc;
  const uint8_t* source = imageFeedSourceRow(feed, row);
  // Steps over bytes, which are pixels when each index takes one byte. No half step is added: at
  // scale 1.5, x = 1 takes byte 1, where scaleNibbles would take column 2.
  for (int32_t x = 0; x < feed->outRowBytes; ++x) out[x] = source[nearest(x * double{feed->xScale}, feed->sourceRowBytes)];
  return 0;
}

// Scaled vertically only: the nearest whole row, cut to the output row.
int scaleRows(PicDataFeed* feed, int32_t y, uint8_t* out) {
  int32_t row = nearest(y * feed->yScale + 0.5, feed->imageHeight);
  if (int rc = imageFeedFillCache(feed, row, row)) return rc;
  std::size_t bytes = static_cast<std::size_t>(std::min(feed->sourceRowBytes, feed->outRowBytes));
  std::memcpy(out, imageFeedSourceRow(feed, row), bytes);
  // A source row shorter than the output row leaves a tail, zeroed so that outRowBytes bytes are
  // written either way.
  std::memset(out + bytes, 0, static_cast<std::size_t>(feed->outRowBytes) - bytes);
  return 0;
}

}  // namespace

// Each scaler fills the cache before it writes, so an error leaves the destination untouched.
int imageFeedScaleRow(PicDataFeed* feed, int32_t y, uint8_t* destination) {
  if (feed->bitsPerComponent == 8 && !feed->paletted) return scaleBytes(feed, y, destination);
  // Tested before the palette flag, so 1-bit paletted samples are thresholded too.
  if (feed->bitsPerComponent == 1) return scaleBits(feed, y, destination);
  if (feed->paletted) {
    return feed->bitsPerComponent == 4 ? scaleNibbles(feed, y, destination) : scalePaletteBytes(feed, y, destination);
  }
  return scaleRows(feed, y, destination);
}
