/*
 * Builds the header values of a BMP file in a heap record and writes header, palette and pixel
 * rows through the record's FILE pointer. bmpInfoCreate fixes the row length and a default
 * palette, which bmpSetPalette may replace. bmpWriteHeader derives offsets, sizes and row padding
 * from these, so the file and any new palette must be set before it. It must also run before
 * bmpWriteRow, which uses the padding it stored. bmpInfoFree releases memory only and leaves the
 * file open.
 */
#include "render/files/bmp_info.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/pic_info.h"

namespace {

void put16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// Low half first and one byte at a time, so the result is little-endian whatever the host's byte
// order.
void put32(uint8_t* p, uint32_t value) {
  put16(p, value & 0xFFFF);
  put16(p + 2, value >> 16);
}

int writeFailed() { return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno)); }

bool writeAll(FILE* file, const void* bytes, std::size_t count) {
  return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

// A palette of `entries` zeroed 4-byte entries, or null with error 4.
uint8_t* newPalette(uint32_t entries) {
  auto* palette = static_cast<uint8_t*>(trvMalloc(entries * 4, "No room for BMP palette"));
  if (palette) std::memset(palette, 0, entries * 4);
  return palette;
}

}  // namespace

BMPInfo* bmpInfoCreate(int width, int height, int dpi, int bits, int samples, bool topDown) {
  // Computed in 64 bits and rounded up twice: 5 pixels of three 8-bit samples are 120 bits, 15
  // bytes, padded to 16.
  uint64_t rowBits = uint64_t(width > 0 ? width : 0) * unsigned(bits) * unsigned(samples);
  uint64_t rowLength = (rowBits + 7) / 8;
  uint64_t padded = (rowLength + 3) / 4 * 4;
  // The limit keeps room below 2^31 for the 54 header bytes and the largest palette, 256 entries
  // of 4 bytes, so the 32-bit sums in bmpWriteHeader cannot wrap.
  if (width <= 0 || height <= 0 || padded * uint64_t(height) > 0x7FFFFFFF - 54 - 1024) {
    trvSetError(kErrOutOfRange, "Picture too large for BMP");
    return nullptr;
  }
  auto* info = static_cast<BMPInfo*>(trvMalloc(sizeof(BMPInfo), "No room for BMP output"));
  if (!info) return nullptr;
  std::memset(info, 0, sizeof *info);
  info->infoSize = 40;
  info->width = width;
  info->height = topDown ? -height : height;
  info->samples = static_cast<uint16_t>(samples);
  info->bitsPerSample = static_cast<uint16_t>(bits);
  info->xPixelsPerMetre = info->yPixelsPerMetre = picPixelsPerMetre(dpi);
  info->rowLength = static_cast<uint32_t>(rowLength);
  if (samples == 1 && (bits == 8 || bits == 1)) {
    info->coloursUsed = bits == 8 ? 256 : 2;
    info->palette = newPalette(info->coloursUsed);
    if (!info->palette) {
      std::free(info);
      return nullptr;
    }
    if (bits == 8) {
      for (uint32_t i = 0; i < 256; ++i) std::memset(info->palette + 4 * i, static_cast<int>(i), 3);
    } else {
      std::memset(info->palette + 4, 0xFF, 4);  // the "tiny palette": black, then white
    }
  }
  return info;
}

void bmpInfoFree(BMPInfo* info) {
  if (!info) return;
  std::free(info->palette);
  std::free(info);
}

int bmpSetPalette(BMPInfo* info, const uint8_t* rgb, int entries, int bits) {
  uint32_t size = bits == 4 ? 16 : bits == 8 ? 256 : 0;
  if (size == 0) return trvSetError(kErrUnexpectedFormat, "Unsupported BMP colour palette");
  // The new palette is allocated before the old one is freed, so a failure leaves the record as it
  // was.
  uint8_t* palette = newPalette(size);
  if (!palette) return trvGetError();
  for (int i = 0; i < entries && uint32_t(i) < size; ++i) {
    palette[4 * i] = rgb[3 * i + 2];
    palette[4 * i + 1] = rgb[3 * i + 1];
    palette[4 * i + 2] = rgb[3 * i];
  }
  std::free(info->palette);
  info->palette = palette;
  info->coloursUsed = size;
  return 0;
}

int bmpWriteHeader(BMPInfo* info) {
  // With 256 palette entries the pixels start at 54 + 1024 = 1078; a 15-byte row gets a pad of 1,
  // a 16-byte row none.
  info->dataOffset = 54 + 4 * info->coloursUsed;
  info->pad = info->rowLength % 4 ? 4 - info->rowLength % 4 : 0;
  uint32_t rows = static_cast<uint32_t>(info->height < 0 ? -info->height : info->height);
  info->imageSize = (info->rowLength + info->pad) * rows;
  info->fileSize = info->dataOffset + info->imageSize;
  uint8_t header[54] = {'B', 'M'};
  put32(header + 2, info->fileSize);
  put32(header + 10, info->dataOffset);
  put32(header + 14, info->infoSize);
  put32(header + 18, static_cast<uint32_t>(info->width));
  put32(header + 22, static_cast<uint32_t>(info->height));
  put16(header + 26, 1);
  put16(header + 28, info->bitsPerSample * info->samples);
  put32(header + 30, info->compression);
  put32(header + 34, info->imageSize);
  put32(header + 38, info->xPixelsPerMetre);
  put32(header + 42, info->yPixelsPerMetre);
  put32(header + 46, info->coloursUsed);
  put32(header + 50, info->important);
  // Without a palette coloursUsed is 0, and writeAll then returns before it uses the null pointer.
  if (!writeAll(info->file, header, sizeof header) || !writeAll(info->file, info->palette, 4 * info->coloursUsed))
    return writeFailed();
  return 0;
}

int bmpWriteRow(BMPInfo* info, uint8_t* row) {
  if (info->samples == 3 && info->bitsPerSample == 8) {
    // The caller's buffer stays in BGR order afterwards, so writing the same buffer again would
    // swap it back to RGB.
    for (uint32_t i = 0; i + 2 < info->rowLength; i += 3) std::swap(row[i], row[i + 2]);
  }
  static const uint8_t kZeros[4] = {0, 0, 0, 0};
  if (!writeAll(info->file, row, info->rowLength) || !writeAll(info->file, kZeros, info->pad)) return writeFailed();
  return 0;
}
