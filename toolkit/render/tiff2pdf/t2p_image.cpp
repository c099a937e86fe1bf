// The image data of an untiled page, or of one tile, written as one stream;
// untiled rows that need no encoding go out as they are decoded.
#include <algorithm>
#include <new>

#include "render/tiff2pdf/t2p_samples_internal.h"

namespace {

void reportAllocation(T2P* t2p, uint64_t size, const char* step) {
  t2pError(t2p, "Can't allocate %u bytes of memory for %s, %s",
           static_cast<unsigned>(std::min<uint64_t>(size, UINT32_MAX)), step, t2p->inputName);
}

// Whether a buffer of `size` bytes may be made: within the cap and, for
// data copied raw, within the file's size. Reports when not.
bool fits(T2P* t2p, uint64_t size, bool raw, const char* step) {
  if (size > 0 && size <= kT2PMaxImageBytes && (!raw || size <= t2p->inputSize)) return true;
  reportAllocation(t2p, size, step);
  return false;
}

bool allocate(T2P* t2p, std::vector<uint8_t>* buffer, uint64_t size, bool raw, const char* step) {
  if (!fits(t2p, size, raw, step)) return false;
  try {
    buffer->assign(size, 0);
    return true;
  } catch (const std::bad_alloc&) {
    reportAllocation(t2p, size, step);
    return false;
  }
}

bool readRaw(T2P* t2p, TIFF* input, bool tile, uint32_t index, std::vector<uint8_t>* data, const char* step) {
  uint64_t* counts = nullptr;
  const ttag_t tag = tile ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS;
  if (!TIFFGetField(input, tag, &counts) || !allocate(t2p, data, counts[index], true, step)) {
    if (!t2p->error) t2pError(t2p, "Error on decoding %s %u of %s", tile ? "tile" : "strip", index, t2p->inputName);
    return false;
  }
  const tmsize_t read = tile ? TIFFReadRawTile(input, index, data->data(), static_cast<tmsize_t>(data->size()))
                             : TIFFReadRawStrip(input, index, data->data(), static_cast<tmsize_t>(data->size()));
  if (read < 0) {
    t2pError(t2p, "Error on decoding %s %u of %s", tile ? "tile" : "strip", index, t2p->inputName);
    return false;
  }
  data->resize(static_cast<std::size_t>(read));
  if (t2p->image.fillOrder == FILLORDER_LSB2MSB) t2pReverseBits(data);
  return true;
}

// Decodes chunk `index` (strip or tile) at `at`, at most `room` bytes; the
// bytes decoded, or -1 after reporting.
tmsize_t decodeChunk(T2P* t2p, TIFF* input, bool tile, uint32_t index, uint8_t* at, uint64_t room) {
  const tmsize_t got = tile ? TIFFReadEncodedTile(input, index, at, static_cast<tmsize_t>(room))
                            : TIFFReadEncodedStrip(input, index, at, static_cast<tmsize_t>(room));
  if (got < 0) t2pError(t2p, "Error on decoding %s %u of %s", tile ? "tile" : "strip", index, t2p->inputName);
  return got;
}

// Decodes chunk `index` of every plane into pixels at `at`; the bytes made.
tmsize_t decodePlanes(T2P* t2p, TIFF* input, bool tile, uint32_t index, uint32_t perPlane, uint64_t chunkSize,
                      uint8_t* at, uint64_t room, const char* step) {
  const uint16_t samples = t2p->image.samplesPerPixel;
  std::vector<uint8_t> planes;
  if (!allocate(t2p, &planes, chunkSize * samples, false, step)) return -1;
  uint64_t used = 0;
  for (uint16_t k = 0; k < samples; ++k) {
    const tmsize_t got = decodeChunk(t2p, input, tile, index + k * perPlane, planes.data() + used, chunkSize);
    if (got < 0) return -1;
    used += static_cast<uint64_t>(got);
  }
  planes.resize(std::min(used, room));
  t2pInterleave(planes, samples, at);
  return static_cast<tmsize_t>(planes.size());
}

bool readYCbCr(T2P* t2p, TIFF* input, std::vector<uint8_t>* data) {
  const T2PImage& image = t2p->image;
  const uint64_t pixels = uint64_t{image.width} * image.length;
  if (!fits(t2p, pixels * 4, false, "t2p_readwrite_pdf_image")) return false;
  std::vector<uint32_t> raster(pixels);
  if (!TIFFReadRGBAImageOriented(input, image.width, image.length, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    t2pError(t2p, "Can't use TIFFReadRGBAImageOriented to extract RGB image from %s", t2p->inputName);
    return false;
  }
  t2pRGBAtoRGB(raster, data);
  return true;
}

bool readStrips(T2P* t2p, TIFF* input, std::vector<uint8_t>* data) {
  const T2PImage& image = t2p->image;
  const uint32_t strips = TIFFNumberOfStrips(input);
  const uint64_t planes = image.planar == PLANARCONFIG_SEPARATE ? image.samplesPerPixel : 1;
  const uint64_t size = static_cast<uint64_t>(TIFFScanlineSize64(input)) * image.length * planes;
  if (!allocate(t2p, data, size, false, "t2p_readwrite_pdf_image")) return false;
  const uint64_t stripSize = static_cast<uint64_t>(TIFFStripSize64(input));
  uint64_t used = 0;
  const uint32_t rows = image.planar == PLANARCONFIG_SEPARATE ? strips / image.samplesPerPixel : strips;
  for (uint32_t strip = 0; strip < rows && used < size; ++strip) {
    const tmsize_t got = image.planar == PLANARCONFIG_SEPARATE
                             ? decodePlanes(t2p, input, false, strip, rows, stripSize, data->data() + used,
                                            size - used, "t2p_readwrite_pdf_image")
                             : decodeChunk(t2p, input, false, strip, data->data() + used, size - used);
    if (got < 0) return false;
    used += static_cast<uint64_t>(got);
  }
  data->resize(used);
  t2pConvertPixels(image.sample, data, uint64_t{image.width} * image.length);
  return true;
}

uint64_t writeData(T2P* t2p, T2POut* output, const std::vector<uint8_t>& data, uint32_t width, uint32_t length) {
  if (!t2p->image.g4) return t2pWrite(output, data.data(), data.size());
  std::vector<uint8_t> encoded;
  if (!t2pEncode(t2p, data, width, length, &encoded)) return 0;
  return t2pWrite(output, encoded.data(), encoded.size());
}

// Whether the rows can go out one at a time as they are decoded: data
// written unencoded, one plane, no conversion of the whole image.
bool streamsRows(const T2PImage& image) {
  return !image.g4 && image.planar != PLANARCONFIG_SEPARATE && image.sample != T2PSample::kYCbCrToRGB;
}

// The rows of an untiled image decoded and written one at a time: the image
// is never held whole, however large its strips (a single Deflate strip of
// 20,000 x 20,000 samples costs one row). The bytes written, 0 after
// reporting a row that cannot be decoded.
uint64_t writeRows(T2P* t2p, TIFF* input, T2POut* output) {
  const T2PImage& image = t2p->image;
  const uint64_t rowSize = static_cast<uint64_t>(TIFFScanlineSize64(input));
  std::vector<uint8_t> row;
  if (!allocate(t2p, &row, rowSize, false, "t2p_readwrite_pdf_image")) return 0;
  uint64_t written = 0;
  for (uint32_t y = 0; y < image.length; ++y) {
    row.resize(static_cast<std::size_t>(rowSize));
    if (TIFFReadScanline(input, row.data(), y, 0) < 0) {
      t2pError(t2p, "Error on decoding strip %u of %s", TIFFComputeStrip(input, y, 0), t2p->inputName);
      return 0;
    }
    t2pConvertPixels(image.sample, &row, image.width);
    written += t2pWrite(output, row.data(), row.size());
  }
  return written;
}

// Strips up to this size are decoded whole, each straight into one buffer
// and written from it: a call a strip instead of a row. A larger strip
// goes out row by row.
constexpr uint64_t kStripAtOnce = uint64_t{4} << 20;

// The strips of an untiled image decoded and written one at a time; a strip
// that decodes to fewer bytes than its rows hold is an error, as a row that
// cannot be read is. The bytes written, 0 after reporting.
uint64_t writeStrips(T2P* t2p, TIFF* input, T2POut* output) {
  const T2PImage& image = t2p->image;
  const uint64_t rowSize = static_cast<uint64_t>(TIFFScanlineSize64(input));
  uint32_t rowsPerStrip = image.length;
  TIFFGetFieldDefaulted(input, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::max<uint32_t>(1, std::min(rowsPerStrip, image.length));
  std::vector<uint8_t> strip;
  if (!allocate(t2p, &strip, rowSize * rowsPerStrip, false, "t2p_readwrite_pdf_image")) return 0;
  uint64_t written = 0;
  for (uint32_t first = 0, index = 0; first < image.length; first += rowsPerStrip, ++index) {
    const uint32_t rows = std::min(rowsPerStrip, image.length - first);
    strip.resize(static_cast<std::size_t>(rowSize * rows));
    const tmsize_t got = decodeChunk(t2p, input, false, index, strip.data(), strip.size());
    if (got < 0) return 0;
    if (static_cast<uint64_t>(got) != strip.size()) {
      t2pError(t2p, "Error on decoding strip %u of %s", index, t2p->inputName);
      return 0;
    }
    t2pConvertPixels(image.sample, &strip, uint64_t{image.width} * rows);
    written += t2pWrite(output, strip.data(), strip.size());
  }
  return written;
}

bool stripsAtOnce(TIFF* input) {
  const uint64_t size = static_cast<uint64_t>(TIFFStripSize64(input));
  return size > 0 && size <= kStripAtOnce;
}

}  // namespace

uint64_t t2p_readwrite_pdf_image(T2P* t2p, TIFF* input, T2POut* output) {
  if (!t2pSelectPage(t2p, input, t2p->currentPage)) return 0;
  std::vector<uint8_t> data;
  if (t2p->image.passThrough) {
    if (!readRaw(t2p, input, false, 0, &data, "t2p_readwrite_pdf_image")) return 0;
    return t2pWrite(output, data.data(), data.size());
  }
  if (streamsRows(t2p->image)) return stripsAtOnce(input) ? writeStrips(t2p, input, output) : writeRows(t2p, input, output);
  const bool read = t2p->image.sample == T2PSample::kYCbCrToRGB ? readYCbCr(t2p, input, &data)
                                                                 : readStrips(t2p, input, &data);
  if (!read) return 0;
  return writeData(t2p, output, data, t2p->image.width, t2p->image.length);
}

uint64_t t2p_readwrite_pdf_image_tile(T2P* t2p, TIFF* input, T2POut* output, uint32_t tile) {
  if (!t2pSelectPage(t2p, input, t2p->currentPage)) return 0;
  const T2PImage& image = t2p->image;
  const T2PTiles& tiles = t2p->tiles[t2p->currentPage];
  const bool lastColumn = tiles.edgeWidth && (tile + 1) % tiles.across == 0;
  const bool lastRow = tiles.edgeLength && tile / tiles.across + 1 == tiles.down;
  std::vector<uint8_t> data;
  if (image.passThrough && !lastColumn && !lastRow) {
    if (!readRaw(t2p, input, true, tile, &data, "t2p_readwrite_pdf_image_tile")) return 0;
    return t2pWrite(output, data.data(), data.size());
  }
  if (image.sample == T2PSample::kYCbCrToRGB) {
    t2pError(t2p, "No support for YCbCr to RGB in tile for %s", t2p->inputName);
    return 0;
  }
  const uint64_t tileSize = static_cast<uint64_t>(TIFFTileSize64(input));
  const uint16_t planes = image.planar == PLANARCONFIG_SEPARATE ? image.samplesPerPixel : 1;
  const char* step = "t2p_readwrite_pdf_image_tile";
  if (!allocate(t2p, &data, tileSize * planes, false, step)) return 0;
  const tmsize_t got = planes > 1 ? decodePlanes(t2p, input, true, tile, tiles.count, tileSize, data.data(),
                                                 data.size(), step)
                                  : decodeChunk(t2p, input, true, tile, data.data(), data.size());
  if (got < 0) return 0;
  data.resize(static_cast<std::size_t>(got));
  t2pConvertPixels(image.sample, &data, uint64_t{tiles.tileWidth} * tiles.tileLength);
  const uint32_t width = lastColumn ? tiles.edgeWidth : tiles.tileWidth;
  const uint32_t length = lastRow ? tiles.edgeLength : tiles.tileLength;
  const bool toRGB = image.sample == T2PSample::kDropAlpha || image.sample == T2PSample::kCompositeAlpha;
  const uint64_t pixelBits = uint64_t{image.bitsPerSample} * (toRGB ? 3 : image.samplesPerPixel);
  const uint64_t rowBytes = (uint64_t{tiles.tileWidth} * pixelBits + 7) / 8;
  const uint64_t keptBytes = (uint64_t{width} * pixelBits + 7) / 8;
  data.resize(rowBytes * tiles.tileLength);
  t2pPackEdge(&data, rowBytes, keptBytes, length);
  return writeData(t2p, output, data, width, length);
}
