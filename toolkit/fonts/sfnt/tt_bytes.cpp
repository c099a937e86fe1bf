/*
 * Reads big-endian numbers from memory through a cursor. ttBytes puts it at the start, ttSeek and
 * ttSkip move it, and the read functions take their bytes at `pos` and advance it. A move or read
 * that fails leaves `pos` where it was.
 */
#include "fonts/sfnt/tt_bytes_internal.h"

#include "core/base/error_status.h"

namespace {
constexpr const char* kCannotParse = "Cannot parse font file";
}  // namespace

TTBytes ttBytes(const uint8_t* data, uint32_t size) { return TTBytes{data, data ? size : 0, 0}; }

int ttSeek(TTBytes* in, uint32_t offset) {
  if (offset > in->size) return trvSetError(kErrParsing, "%s", kCannotParse);
  in->pos = offset;
  return 0;
}

int ttSkip(TTBytes* in, uint32_t count) {
  // Compared with the bytes left instead of adding to `pos` first, so a huge count cannot wrap
  // around 32 bits.
  if (count > ttRemaining(in)) return trvSetError(kErrParsing, "%s", kCannotParse);
  in->pos += count;
  return 0;
}

uint32_t ttRemaining(const TTBytes* in) { return in->pos < in->size ? in->size - in->pos : 0; }

uint32_t ttReadU32(TTBytes* in, int* failed) {
  if (ttRemaining(in) < 4) {
    trvSetError(kErrParsing, "%s", kCannotParse);
    *failed = 1;
    return 0xFFFFFFFFu;
  }
  const uint8_t* p = in->data + in->pos;
  in->pos += 4;
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

int ttReadU16(TTBytes* in, uint16_t* value) {
  if (ttRemaining(in) < 2) return kErrReadFailed;
  const uint8_t* p = in->data + in->pos;
  in->pos += 2;
  *value = static_cast<uint16_t>(p[0] << 8 | p[1]);
  return 0;
}

uint16_t ttReadU16Value(TTBytes* in) {
  uint16_t value = 0;
  return ttReadU16(in, &value) == 0 ? value : 0;
}

float ttReadFixed(TTBytes* in) {
  if (ttRemaining(in) < 4) return 0.0f;
  int failed = 0;
  // The cast to int32_t gives the sign: 00 01 80 00 reads as 1.5 and FF FF 80 00 as -0.5.
  return static_cast<float>(static_cast<int32_t>(ttReadU32(in, &failed))) / 65536.0f;
}

int ttReadU8(TTBytes* in, uint8_t* value) {
  if (ttRemaining(in) < 1) return kErrReadFailed;
  *value = in->data[in->pos++];
  return 0;
}
