/*
 * Undoes the row predictors applied before compression, for feeds whose decompressor hands over
 * raw blocks of arbitrary size. Parameters are checked and row sizes worked out once, buffers are
 * allocated at each start, and each fill then exposes one decoded row through the feed window. Raw
 * bytes are gathered until a row is complete or the input ends, decoded in place, and the two row
 * buffers are swapped so that the row becomes the reference for the next. Without a predictor, raw
 * blocks pass straight through.
 */
#include "core/filters/predictor_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"

namespace {

// A row of 16 MB is far beyond any real image; above it the parameters are
// taken as damage rather than allocated.
constexpr long kMaxRowBytes = 1L << 24;

bool isPng(int predictor) { return predictor >= 10 && predictor <= 15; }

// Picks the neighbour closest to left + up - upLeft, ties going to left, then up. With left 10, up
// 20 and upLeft 12 the estimate is 18, the distances are 8, 2 and 6, and up wins.
uint8_t paeth(int left, int up, int upLeft) {
  int estimate = left + up - upLeft;
  int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<uint8_t>(left);
  return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one PNG row filter over `n` bytes of `cur`, `up` being the row above.
void undoPngRow(int filter, uint8_t* cur, const uint8_t* up, long n, int bpp) {
  switch (filter) {
    case 0:
      break;
    case 1:
      // The first pixel has no left neighbour and stays as it is. Going upwards matters, since
      // each byte adds one that is already decoded.
      for (long k = bpp; k < n; ++k) cur[k] = static_cast<uint8_t>(cur[k] + cur[k - bpp]);
      break;
    case 2:
      for (long k = 0; k < n; ++k) cur[k] = static_cast<uint8_t>(cur[k] + up[k]);
      break;
    case 3:
      for (long k = 0; k < n; ++k) {
        int left = k >= bpp ? cur[k - bpp] : 0;
        // The sum is taken as an int so its carry survives the halving: 200 and 100 give 150.
        cur[k] = static_cast<uint8_t>(cur[k] + ((left + up[k]) >> 1));
      }
      break;
    case 4:
      for (long k = 0; k < n; ++k) {
        int left = k >= bpp ? cur[k - bpp] : 0, upLeft = k >= bpp ? up[k - bpp] : 0;
        cur[k] = static_cast<uint8_t>(cur[k] + paeth(left, up[k], upLeft));
      }
      break;
    default:
      if (n > 0) cur[0] = 0;
      break;
  }
}

// Samples are packed from the most significant bit down and may straddle bytes. In a byte 0x9A,
// the 4 bits from bit 4 are 0xA.
uint32_t getSample(const uint8_t* row, long bit, int bits) {
  uint32_t value = 0;
  for (int k = 0; k < bits; ++k, ++bit) value = value << 1 | ((row[bit >> 3] >> (7 - (bit & 7))) & 1);
  return value;
}

void putSample(uint8_t* row, long bit, int bits, uint32_t value) {
  for (int k = bits - 1; k >= 0; --k, ++bit) {
    uint8_t mask = static_cast<uint8_t>(0x80 >> (bit & 7));
    // Only the sample's own bits change, so neighbours sharing the byte are preserved.
    row[bit >> 3] = static_cast<uint8_t>(value >> k & 1 ? row[bit >> 3] | mask : row[bit >> 3] & ~mask);
  }
}

// TIFF predictor 2: each sample adds the same component of the pixel to its
// left, at the component depth (whole samples within `n` bytes only); the
// padding bits at the end of a row stay as they are.
void undoTiffRow(uint8_t* row, long n, const FPPredictorParams& p) {
  const int colors = p.colors, bpc = p.bitsPerComponent;
  if (bpc == 8) {
    for (long k = colors; k < n; ++k) row[k] = static_cast<uint8_t>(row[k] + row[k - colors]);
    return;
  }
  const uint32_t mask = (1u << bpc) - 1;
  const long samples = std::min(n * 8 / bpc, static_cast<long>(colors) * p.columns);
  for (long s = colors; s < samples; ++s) {
    uint32_t left = getSample(row, (s - colors) * bpc, bpc);
    // The sum wraps at the sample depth. With one 4-bit component, 0x9A holds 9 and 10; the second
    // becomes 19 & 15 = 3, giving 0x93.
    putSample(row, s * bpc, bpc, (getSample(row, s * bpc, bpc) + left) & mask);
  }
}

// Decodes the `gathered` bytes of the current row in place; returns where the
// decoded bytes start and how many there are.
long decodeRow(FPRowDecoder* rows, uint8_t** begin) {
  const int predictor = rows->params.predictor;
  if (isPng(predictor)) {
    // The first byte of a PNG row names its filter and is not output. The filter is taken from
    // there for each row, whichever PNG predictor the parameters give.
    long n = rows->gathered - 1;
    *begin = rows->row + 1;
    if (n > 0) undoPngRow(rows->row[0], rows->row + 1, rows->prev + 1, n, rows->pixelBytes);
    return std::max(n, 0L);
  }
  *begin = rows->row;
  if (predictor == 2)
    undoTiffRow(rows->row, rows->gathered, rows->params);
  else
    rows->row[0] = 0;
  return rows->gathered;
}

int fillRow(FPFeed* feed, FPRowDecoder* rows, FPRawBytes* raw, int (*rawFill)(FPFeed*)) {
  while (rows->gathered < rows->rawBytes) {
    // Running out of input here is not an error: a short last row is decoded as far as it goes.
    if (raw->next == raw->end && !rawFill(feed)) break;
    long n = std::min(rows->rawBytes - rows->gathered, static_cast<long>(raw->end - raw->next));
    std::memcpy(rows->row + rows->gathered, raw->next, n);
    raw->next += n;
    rows->gathered += n;
  }
  uint8_t* begin;
  long n = rows->gathered ? decodeRow(rows, &begin) : 0;
  rows->gathered = 0;
  if (n == 0) return 0;
  fpFeedWindowSet(feed, begin, n);
  // The window still points at the decoded row, now `prev`. The next fill gathers into the other
  // buffer and only reads this one.
  std::swap(rows->row, rows->prev);
  feed->position += n;
  return 1;
}

}  // namespace

int fpRowDecoderInit(FPRowDecoder* rows, const FPPredictorParams* params) {
  *rows = FPRowDecoder{};
  rows->params = params ? *params : kPredictorDefaults;
  const FPPredictorParams& p = rows->params;
  if (p.predictor <= 1) return 0;
  long bits;
  if (p.colors < 1 || p.bitsPerComponent < 1 || p.bitsPerComponent > 16 || p.columns < 1 ||
      __builtin_mul_overflow(static_cast<long>(p.colors) * p.bitsPerComponent, p.columns, &bits) ||
      bits / 8 >= kMaxRowBytes)
    return trvSetError(kErrOutOfRange, "Predictor rows out of range (Colors %d, BitsPerComponent %d, Columns %d)",
                       p.colors, p.bitsPerComponent, p.columns);
  // Sizes round up to whole bytes: 10 columns of one 1-bit component take 2 bytes. The pixel
  // distance rounds up as well, so it is at least 1 and PNG filters work on bytes even at small
  // depths.
  rows->rowBytes = (bits + 7) / 8;
  rows->rawBytes = rows->rowBytes + (isPng(p.predictor) ? 1 : 0);
  rows->pixelBytes = (p.bitsPerComponent * p.colors + 7) / 8;
  return 0;
}

int fpRowDecoderStart(FPRowDecoder* rows, const char* rowTag, const char* prevTag) {
  fpRowDecoderStop(rows);
  if (rows->params.predictor <= 1) return 0;
  rows->row = static_cast<uint8_t*>(trvMalloc(rows->rawBytes, rowTag));
  rows->prev = rows->row ? static_cast<uint8_t*>(trvMalloc(rows->rawBytes, prevTag)) : nullptr;
  if (!rows->prev) {
    // Frees the first buffer when only the second allocation failed.
    fpRowDecoderStop(rows);
    return kErrOutOfMemory;
  }
  // The first row has no row above, and the PNG filters count that one as zeros.
  std::memset(rows->prev, 0, rows->rawBytes);
  return 0;
}

void fpRowDecoderStop(FPRowDecoder* rows) {
  std::free(rows->row);
  std::free(rows->prev);
  rows->row = rows->prev = nullptr;
  rows->gathered = 0;
}

int fpPredictedFill(FPFeed* feed, FPRowDecoder* rows, FPRawBytes* raw, int (*rawFill)(FPFeed*)) {
  if (rows->params.predictor > 1) return fillRow(feed, rows, raw, rawFill);
  if (raw->next == raw->end && !rawFill(feed)) return 0;
  long n = raw->end - raw->next;
  fpFeedWindowSet(feed, raw->next, n);
  // The block is marked as used at once, so the next fill asks for a new one. Its bytes must stay
  // in place while the window is read.
  raw->next = raw->end;
  feed->position += n;
  return 1;
}
