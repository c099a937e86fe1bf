// Turning a raw render by quarter turns into an image-file stream: the raw
// file is read through its mapping, row by row or column by column.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/pic_info.h"
#include "render/files/raw_data.h"

namespace {

// Describes the mapped rows without owning them; `data` is valid until rawDataClose.
struct RawImage {
  const uint8_t* data;
  int width;
  int height;
  int bits;            // bits a pixel: 1, 8, 24 or 32
  int64_t rowLength;   // bytes a row
};

// Takes bits from the lowest up and pushes each in from the right, so the lowest ends highest:
// 0xB0 (10110000) becomes 0x0D (00001101).
uint8_t reverseBits(uint8_t byte) {
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) out = static_cast<uint8_t>(out << 1 | ((byte >> i) & 1));
  return out;
}

// The leftmost pixel is the highest bit of its byte: column 10 is in byte 1, shifted down by 7 - 2
// = 5.
int bitAt(const uint8_t* row, int column) { return (row[column / 8] >> (7 - column % 8)) & 1; }

// Rotation 2: each source row from the last to the first, reversed.
int writeHalfTurn(const RawImage& image, PicInfo* stream, uint8_t* buffer) {
  int64_t length = image.rowLength;
  int bytesPerPixel = image.bits / 8;
  for (int y = image.height - 1; y >= 0; --y) {
    // The mapping is read-only, and a TIFF stream may invert a row in place, so rows go through
    // `buffer` rather than being passed straight from the file.
    const uint8_t* row = image.data + y * length;
    if (image.bits == 1) {
      // The unused low bits of the last byte come first.
      for (int64_t i = 0; i < length; ++i) buffer[i] = reverseBits(row[length - 1 - i]);
    } else {
      for (int x = 0; x < image.width; ++x)
        std::memcpy(buffer + int64_t{x} * bytesPerPixel, row + int64_t{image.width - 1 - x} * bytesPerPixel,
                    static_cast<std::size_t>(bytesPerPixel));
    }
    if (int rc = stream->writeRow(stream, buffer)) return rc;
  }
  return 0;
}

// Rotations 1 (clockwise: column i read from the last row up) and 3
// (anticlockwise: column width - 1 - i read from the first row down).
int writeQuarterTurn(const RawImage& image, int rotation, PicInfo* stream, uint8_t* buffer) {
  int bytesPerPixel = image.bits / 8;
  // Each source column becomes one output row of `height` pixels. For a 3 x 2 image and rotation
  // 1, output row 0 is column 0 of row 1, then column 0 of row 0; for rotation 3 it is column 2 of
  // row 0, then of row 1.
  for (int i = 0; i < image.width; ++i) {
    int column = rotation == 1 ? i : image.width - 1 - i;
    // The loop below only sets bits, so ones left from the previous row, or from an in-place
    // inversion, would otherwise show through.
    if (image.bits == 1) std::memset(buffer, 0, static_cast<std::size_t>((image.height + 7) / 8));
    for (int k = 0; k < image.height; ++k) {
      int y = rotation == 1 ? image.height - 1 - k : k;
      const uint8_t* row = image.data + y * image.rowLength;
      if (image.bits == 1) {
        // Packs from the high bit down: k = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        if (bitAt(row, column)) buffer[k / 8] = static_cast<uint8_t>(buffer[k / 8] | 0x80 >> (k % 8));
      } else {
        std::memcpy(buffer + int64_t{k} * bytesPerPixel, row + int64_t{column} * bytesPerPixel,
                    static_cast<std::size_t>(bytesPerPixel));
      }
    }
    if (int rc = stream->writeRow(stream, buffer)) return rc;
  }
  return 0;
}

// Allocates one output row and reuses it for the whole image. A quarter turn makes rows `height`
// pixels long: with height 10 that is 2 bytes at 1 bit, or 30 at 24 bits.
int writeTurned(const RawImage& image, int rotation, PicInfo* stream) {
  int64_t size = rotation == 2 ? image.rowLength
                               : (image.bits == 1 ? (int64_t{image.height} + 7) / 8
                                                  : int64_t{image.height} * (image.bits / 8));
  const char* tag = rotation == 2 ? "rotate180 scanline"
                                  : (image.bits == 1 ? "Rotate90/270 bitmap scanLine" : "Rotate90 scanLine");
  auto* buffer = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(size > 0 ? size : 1), tag));
  if (!buffer) return trvGetError();
  int rc = rotation == 2 ? writeHalfTurn(image, stream, buffer) : writeQuarterTurn(image, rotation, stream, buffer);
  std::free(buffer);
  return rc;
}

int openTurned(PicInfo* stream, int rotation, int width, int height, int dpi, int colourFormat, int quality) {
  imageStreamSetQuality(stream, quality);  // before the open, which starts a JPEG's compression
  bool quarter = rotation != 2;
  // A quarter turn swaps the sides, so the stream must be opened with the turned size for its row
  // count to match the rows writeQuarterTurn sends.
  if (int rc = stream->open(stream, quarter ? height : width, quarter ? width : height, dpi, "", "", colourFormat))
    return rc;
  // The TIFF stream marks 1-bit pages as min-is-white, while the PNG stream writes the same rows
  // as grey, where 1 is white; the bits must therefore be flipped for TIFF alone.
  if (stream->kind == kPicTIFF && (colourFormat == kColourFormatBilevel || colourFormat == kColourFormatDithered))
    imageStreamSetInvert(stream);
  return 0;
}

}  // namespace

int rotateRawImageToStream(int rotation, const char* outputPath, int kind, const char* rawPath, int width, int height,
                           int dpi, int colourFormat, int quality, PicInfo* stream) {
  if (rotation < 1 || rotation > 3) return trvSetError(kErrUnexpectedFormat, "Bad rotation value");
  int bits = picColourFormatBits(colourFormat);
  if (bits == 0 || width <= 0 || height <= 0) return trvSetError(kErrOutOfRange, "Bad raw image size or format");
  RawImageData* raw = rawDataOpen(rawPath);
  if (!raw) return trvGetError();
  RawImage image = {raw->view, width, height, bits, (int64_t{bits} * width + 7) / 8};
  int rc = 0;
  // Checked before an output stream is made, because reading past the end of the mapping would
  // crash. At 1 bit, 10 x 4 pixels need 2 * 4 = 8 bytes.
  if (static_cast<uint64_t>(image.rowLength) * static_cast<uint64_t>(height) > raw->size)
    rc = trvSetError(kErrUnexpectedFormat, "Raw image '%s' is shorter than its size", rawPath);
  PicInfo* own = nullptr;
  if (!rc && !stream) {
    own = imageStreamCreate(kind, outputPath);
    if (!own) rc = trvGetError();
  }
  PicInfo* target = stream ? stream : own;
  if (!rc) rc = openTurned(target, rotation, width, height, dpi, colourFormat, quality);
  if (!rc) rc = writeTurned(image, rotation, target);
  rawDataClose(raw);
  // A stream passed in is neither closed nor abandoned here, even on failure; that stays with the
  // caller, who may have more pages to add.
  if (own) {
    if (rc) {
      own->abort(own);
    } else {
      rc = own->close(own);
    }
  }
  return rc;
}
