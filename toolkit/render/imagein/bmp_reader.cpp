// Uncompressed 24- and 32-bit BMP files, stored bottom-up or top-down.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

// Fixed size of the header read: a 14-byte file header followed by the 40-byte info header that
// accepted() insists on.
constexpr std::size_t kHeaderBytes = 54;

// Little-endian reads byte by byte, so neither the host's byte order nor alignment matters. The
// top byte is widened to uint32_t first, since shifting it by 24 as an int could reach the sign
// bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Fields are picked out at their file offsets because the struct has padding after the two
// signature bytes and cannot be filled by a plain copy.
BMPFileHeader parse(const uint8_t* b) {
  BMPFileHeader h{};
  h.signature[0] = static_cast<char>(b[0]);
  h.signature[1] = static_cast<char>(b[1]);
  h.fileSize = le32(b + 2);
  h.reserved = le32(b + 6);
  h.dataOffset = le32(b + 10);
  h.infoSize = le32(b + 14);
  h.width = static_cast<int32_t>(le32(b + 18));
  h.height = static_cast<int32_t>(le32(b + 22));
  h.planes = le16(b + 26);
  h.bitsPerPixel = le16(b + 28);
  h.compression = le32(b + 30);
  h.imageSize = le32(b + 34);
  h.xResolution = le32(b + 38);
  h.yResolution = le32(b + 42);
  h.coloursUsed = le32(b + 46);
  h.importantColours = le32(b + 50);
  return h;
}

// Bytes of a stored row, rounded up to a multiple of 4: 5 pixels of 24 bits take 15 bytes and are
// stored in 16.
uint64_t rowLength(const BMPFileHeader& h) {
  return ((uint64_t(uint32_t(h.width)) * h.bitsPerPixel + 7) / 8 + 3) / 4 * 4;
}

uint64_t rows(const BMPFileHeader& h) { return static_cast<uint64_t>(std::llabs(int64_t{h.height})); }

// The kinds of BMP taken, with every row inside the file.
bool accepted(const BMPFileHeader& h, int64_t fileSize) {
  if (std::memcmp(h.signature, "BM", 2) != 0 || h.infoSize != 40 || h.compression != 0 || h.coloursUsed != 0 ||
      h.planes != 1 || (h.bitsPerPixel != 24 && h.bitsPerPixel != 32))
    return false;
  // INT32_MIN is refused because its magnitude, 2147483648, does not fit the reader's int height.
  if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return false;
  const uint64_t data = rowLength(h) * rows(h);
  // The cap counts the 3 bytes a pixel delivered, not the stored size. Being tested first, it
  // keeps the sum with dataOffset far from overflow.
  return uint64_t(uint32_t(h.width)) * 3 * rows(h) <= kImageFileMaxBytes && h.dataOffset >= kHeaderBytes &&
         h.dataOffset + data <= static_cast<uint64_t>(fileSize);
}

}  // namespace

// On null the file stays open and remains the caller's; on success the reader owns it until
// trvBMPFileClose.
ImageFileReader* trvBMPFileDecompress(FILE* file, const char* path) {
  const int64_t size = trvFileSize(path);
  uint8_t bytes[kHeaderBytes];
  if (size <= static_cast<int64_t>(kHeaderBytes) || std::fread(bytes, 1, kHeaderBytes, file) != kHeaderBytes)
    return nullptr;
  const BMPFileHeader header = parse(bytes);
  if (!accepted(header, size)) return nullptr;
  auto* reader = new (std::nothrow) ImageFileReader{};
  auto* kept = new (std::nothrow) BMPFileHeader(header);
  if (!reader || !kept) {
    delete reader;
    delete kept;
    return nullptr;
  }
  reader->kind = kPicBMP;
  reader->width = header.width;
  reader->height = static_cast<int>(rows(header));
  // Describes the rows delivered, so a 32-bit file also reports three components: its fourth byte
  // is dropped on writing.
  reader->bitsPerComponent = 8;
  reader->components = 3;
  reader->bmpHeader = kept;
  reader->file = file;
  return reader;
}

int trvBMPWriteDataToFile(ImageFileReader* reader, const char* path) {
  if (!reader || !reader->bmpHeader) return trvSetError(kErrNoSuchObject, "BMPHeader structure not allocated");
  if (!reader->file) return trvSetError(kErrNoSuchObject, "BMP file not open not allocated");
  const BMPFileHeader& h = *reader->bmpHeader;
  const uint64_t length = rowLength(h), height = rows(h);
  const unsigned pixelBytes = h.bitsPerPixel / 8;
  FILE* out = trvFopen(path, "wb");
  if (!out) return trvGetError();
  std::vector<uint8_t> row(length);
  int rc = 0;
  for (uint64_t r = 0; r < height && rc == 0; ++r) {
    // Rows are stored bottom row first unless the height is negative.
    const uint64_t stored = h.height > 0 ? height - r - 1 : r;
    // Each row is sought from the file's start, as bottom-up files are read backwards: with 3
    // rows, output row 0 is stored row 2.
    if (fseeko(reader->file, static_cast<off_t>(h.dataOffset + stored * length), SEEK_SET) != 0 ||
        std::fread(row.data(), 1, length, reader->file) != length) {
      rc = trvSetError(kErrReadFailed, "Read failed: %s", path);
      break;
    }
    // Blue-green-red becomes red-green-blue within the same buffer. Going left to right is safe
    // for unread pixels, as writing never overtakes reading: pixel 2 of a 32-bit row is read from
    // byte 8 and written at byte 6. The copy in rgb is needed because the two places can overlap.
    for (int x = 0; x < h.width; ++x) {
      const uint8_t* in = row.data() + static_cast<uint64_t>(x) * pixelBytes;
      const uint8_t rgb[3] = {in[2], in[1], in[0]};
      std::memcpy(row.data() + static_cast<uint64_t>(x) * 3, rgb, 3);
    }
    // Only width x 3 bytes go out, leaving the row padding behind.
    if (std::fwrite(row.data(), 1, uint64_t{uint32_t(h.width)} * 3, out) != uint64_t{uint32_t(h.width)} * 3)
      rc = trvSetError(kErrWriteFailed, "Write failed: %s", path);
  }
  // Buffered output may fail only at closing, so that counts as a write error unless an earlier
  // one is already held.
  if (trvFclose(out) != 0 && rc == 0) rc = trvSetError(kErrWriteFailed, "Write failed: %s", path);
  return rc;
}

void trvBMPFileClose(ImageFileReader* reader) {
  delete reader->bmpHeader;
  if (reader->file) std::fclose(reader->file);
  delete reader;
}
