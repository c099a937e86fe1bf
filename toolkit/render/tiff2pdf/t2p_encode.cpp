// Image data encoded as CCITT Group 4 by libtiff's own strip encoder, which
// writes into a TIFF held in memory; the strip's bytes become the PDF stream.
#include <algorithm>
#include <cstring>

#include "render/tiff2pdf/t2p_internal.h"

namespace {

// The file behind the callbacks. `position` may pass the end of `bytes`; the next write then fills
// the gap with zeros.
struct MemoryTiff {
  std::vector<uint8_t> bytes;
  uint64_t position = 0;
};

// The TIFF is opened for writing only, so there is nothing to hand back.
tmsize_t memoryRead(thandle_t, void*, tmsize_t) { return 0; }

// Overwrites in place and grows only past the end: 20 bytes at position 90 of a 100-byte file
// leave 110. Reaching past twice the image cap fails the write, which libtiff passes on as an
// error.
tmsize_t memoryWrite(thandle_t handle, void* data, tmsize_t size) {
  auto* memory = static_cast<MemoryTiff*>(handle);
  if (size < 0) return -1;
  const uint64_t end = memory->position + static_cast<uint64_t>(size);
  if (end > kT2PMaxImageBytes * 2) return -1;
  if (end > memory->bytes.size()) memory->bytes.resize(end);
  if (size) std::memcpy(memory->bytes.data() + memory->position, data, static_cast<std::size_t>(size));
  memory->position = end;
  return size;
}

toff_t memorySeek(thandle_t handle, toff_t offset, int whence) {
  auto* memory = static_cast<MemoryTiff*>(handle);
  const uint64_t base = whence == SEEK_CUR ? memory->position : whence == SEEK_END ? memory->bytes.size() : 0;
  // The offset is unsigned, so a step back arrives as a large value and the sum wraps to the right
  // place: 100 plus 2^64 - 10 is 90.
  memory->position = base + offset;
  return memory->position;
}

// Nothing to release: the MemoryTiff lives on t2pEncode's stack.
int memoryClose(thandle_t) { return 0; }
toff_t memorySize(thandle_t handle) { return static_cast<MemoryTiff*>(handle)->bytes.size(); }
// Zero says the file cannot be mapped.
int memoryMap(thandle_t, void**, toff_t*) { return 0; }
void memoryUnmap(thandle_t, void*, toff_t) {}

bool encodeStrip(TIFF* tiff, MemoryTiff* memory, const std::vector<uint8_t>& data, uint32_t width, uint32_t length,
                 std::vector<uint8_t>* encoded) {
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, length);
  // All rows go in one strip, so strip 0 is the whole image and its bytes form one unbroken Group
  // 4 stream.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, length);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  // Rows are padded to whole bytes: 10 pixels take 2. The 64-bit sum cannot wrap for a width near
  // the 32-bit limit.
  const uint64_t rowBytes = (uint64_t{width} + 7) / 8;
  // Data shorter than the rows is passed at its own length, so the copy below never reads past its
  // end.
  const uint64_t size = std::min<uint64_t>(rowBytes * length, data.size());
  // The encoder may touch the buffer it is given: it gets a copy.
  std::vector<uint8_t> rows(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
  if (TIFFWriteEncodedStrip(tiff, 0, rows.data(), static_cast<tmsize_t>(size)) < 0) return false;
  // The encoded bytes must have reached `memory` before the strip's offset and count are used to
  // find them.
  if (!TIFFFlushData(tiff)) return false;
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  if (!TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) || !TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts))
    return false;
  // Keeps the two iterators below within the bytes really written.
  if (offsets[0] + counts[0] > memory->bytes.size()) return false;
  encoded->assign(memory->bytes.begin() + static_cast<std::ptrdiff_t>(offsets[0]),
                  memory->bytes.begin() + static_cast<std::ptrdiff_t>(offsets[0] + counts[0]));
  return true;
}

}  // namespace

bool t2pEncode(T2P* t2p, const std::vector<uint8_t>& data, uint32_t width, uint32_t length,
               std::vector<uint8_t>* encoded) {
  MemoryTiff memory;
  TIFF* tiff = TIFFClientOpen("t2p encoder", "w", &memory, memoryRead, memoryWrite, memorySeek, memoryClose,
                              memorySize, memoryMap, memoryUnmap);
  const bool ok = tiff && encodeStrip(tiff, &memory, data, width, length, encoded);
  // Closing still writes through the callbacks, so it has to come while `memory` exists. The strip
  // has been copied to `encoded` by then, without the header or directory.
  if (tiff) TIFFClose(tiff);
  if (!ok) t2pError(t2p, "Error writing encoded strip to output PDF %s", t2p->outputName);
  return ok;
}
