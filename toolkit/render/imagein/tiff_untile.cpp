// A tiled TIFF made into an RGB TIFF of strips: the conversion into PDF
// draws a tiled page as one image per tile, and only one image is taken.
#include <vector>

#include <tiffio.h>

#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

// Writes the raster as deflated 8-bit RGB strips, dropping alpha. False when a row cannot be
// written, leaving the caller to close and remove the file.
bool writeStrips(TIFF* out, const std::vector<uint32_t>& raster, uint32_t width, uint32_t length) {
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, length);
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  // Comes after the width, depth and samples, from which libtiff works out the row size.
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(out, 0));
  std::vector<uint8_t> row(uint64_t{width} * 3);
  for (uint32_t y = 0; y < length; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // libtiff packs red in the lowest byte: 0xFF332211 gives 0x11, 0x22, 0x33.
      const uint32_t pixel = raster[uint64_t{y} * width + x];
      row[uint64_t{x} * 3] = static_cast<uint8_t>(TIFFGetR(pixel));
      row[uint64_t{x} * 3 + 1] = static_cast<uint8_t>(TIFFGetG(pixel));
      row[uint64_t{x} * 3 + 2] = static_cast<uint8_t>(TIFFGetB(pixel));
    }
    if (TIFFWriteScanline(out, row.data(), y, 0) < 0) return false;
  }
  return true;
}

}  // namespace

// Returns 0, -1 for an input that is unreadable, untiled, empty or too large, or -2 when the
// output cannot be made.
int tiffTilesToStrips(const char* input, const char* output) {
  TIFF* in = TIFFOpen(input, "r");
  if (!in) return -1;
  uint32_t width = 0, length = 0;
  TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(in, TIFFTAG_IMAGELENGTH, &length);
  if (!TIFFIsTiled(in) || width == 0 || length == 0 || uint64_t{width} * length * 4 > kImageFileMaxBytes) {
    TIFFClose(in);
    return -1;
  }
  std::vector<uint32_t> raster(uint64_t{width} * length);
  // Top-left is asked for because libtiff otherwise puts the bottom row first, while writeStrips
  // takes row 0 as the top.
  const bool read = TIFFReadRGBAImageOriented(in, width, length, raster.data(), ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(in);
  if (!read) return -1;
  TIFF* out = TIFFOpen(output, "w");
  if (!out) return -2;
  const bool written = writeStrips(out, raster, width, length);
  TIFFClose(out);
  if (written) return 0;
  trvRemove(output);
  return -2;
}
