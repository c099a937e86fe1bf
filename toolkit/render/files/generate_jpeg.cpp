// The JPEG picture writer: grey or RGB scan lines through libjpeg, samples
// of fewer than 8 bits widened and paletted samples looked up, with the
// picture's texts as comment markers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/jpeg_glue.h"
#include "render/files/picture_write.h"
#include "render/files/picture_writers.h"

namespace {

bool is(const char* family, const char* name) { return std::strcmp(family, name) == 0; }

struct JpegPicture {
  JpegCompressor compressor;
  int components;    // samples a pixel after palette lookup
  bool lab;
  bool paletted;
  uint8_t* wide;     // "JBLine": one byte a sample
};

// Sample x of a row of `bits`-bit samples.
int sampleAt(const uint8_t* row, int64_t x, int bits) {
  int64_t bit = x * bits;
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
}

// The row as one byte a sample: paletted samples looked up, samples of 1, 2
// or 4 bits widened (and inverted when the Decode array asks), 8-bit rows
// as read. Returns the row to compress.
uint8_t* widenRow(JpegPicture* jpeg, const PictureWrite* write, uint8_t* row) {
  const PictureItem* picture = write->picture;
  int bits = picture->image->bitsPerComponent;
  int64_t samples = int64_t{write->width} * picture->components;
  if (jpeg->paletted) {
    for (int64_t x = 0; x < write->width; ++x) {
      int index = bits == 8 ? row[x] : sampleAt(row, x, bits);
      if (index >= picture->paletteEntries) index = 0;
      std::memcpy(jpeg->wide + x * jpeg->components, picture->palette + std::size_t(index) * jpeg->components,
                  std::size_t(jpeg->components));
    }
    return jpeg->wide;
  }
  if (bits == 8) return row;
  int maximum = (1 << bits) - 1;
  bool invert = pictureDecodeInverts(picture);
  for (int64_t x = 0; x < samples; ++x) {
    auto value = static_cast<uint8_t>(std::floor(sampleAt(row, x, bits) * 255.0 / maximum + 0.5));
    jpeg->wide[x] = invert ? static_cast<uint8_t>(~value) : value;
  }
  return jpeg->wide;
}

int chooseComponents(JpegPicture* jpeg, PictureItem* picture) {
  const char* family = pictureFamily(picture, true);
  int bits = picture->image->bitsPerComponent;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
    return trvSetError(kErrUnexpectedFormat, "Cannot output %d-bit samples as JPEG", bits);
  if (is(family, "Indexed")) {
    if (int rc = pictureLoadPalette(picture)) return rc;
    jpeg->paletted = true;
    jpeg->components = picture->paletteEntryBytes;
    jpeg->lab = is(picture->paletteBase, "Lab");
  } else {
    jpeg->components = picture->components;
    jpeg->lab = is(family, "Lab");
  }
  if (jpeg->components != 1 && jpeg->components != 3 && jpeg->components != 4)
    return trvSetError(kErrUnexpectedFormat, "Cannot output %d components as JPEG", jpeg->components);
  return 0;
}

// The row loop: every row read, widened, mirrored when the picture is, and
// compressed.
int processImage(JpegPicture* jpeg, PictureWrite* write) {
  const PictureItem* picture = write->picture;
  int bits = picture->image->bitsPerComponent;
  if (write->height <= 0 || bits * picture->components == 0) return trvSetError(kErrOutOfRange, "processImage");
  // The compressor takes RGB: four components are always converted. Rows of
  // 8-bit samples are compressed as read, so the feed inverts them where
  // the Decode array asks (narrower samples are inverted as they widen).
  const bool invert = bits == 8 && !jpeg->paletted && pictureDecodeInverts(picture);
  uint32_t flags = (jpeg->components == 4 ? kFeedCMYKToRGB : 0) | (jpeg->lab ? kFeedLabToRGB : 0) |
                   (picture->bottomUp ? kFeedBottomFirst : 0) | (invert ? kFeedInvert : 0);
  if (int rc = pictureOpenFeed(write, flags, picture->components, "JRLine")) return rc;
  jpeg->wide = static_cast<uint8_t*>(
      trvMalloc(std::size_t(write->width) * std::size_t(std::max(jpeg->components, picture->components)), "JBLine"));
  if (!jpeg->wide) return trvSetError(kErrOutOfMemory, "Not enough memory for image data");
  int outComponents = jpeg->components >= 3 ? 3 : 1;
  for (int y = 0; y < write->height; ++y) {
    if (int rc = pictureReadRow(write, y)) return rc;
    uint8_t* row = widenRow(jpeg, write, write->row);
    if (picture->mirrored) imageFeedMirrorRow(row, write->width, outComponents);
    if (jpegGlueWriteScanline(&jpeg->compressor, row)) return trvGetError();
  }
  return 0;
}

}  // namespace

int generateJPEG(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                 int dpi, float share, int colourFormat) {
  if (int rendered = 0; pictureRenderStrips(picture, path, kPicStyleJPEG, colourFormat, width, height, &rendered))
    return rendered;
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION || dpi > 65535)
    return trvSetError(kErrOutOfRange, "processImage");
  JpegPicture jpeg = {};
  if (int rc = chooseComponents(&jpeg, picture)) return rc;
  PictureWrite write = {picture, style, path, progress, width, height, dpi, share, nullptr, nullptr, nullptr};
  if (int rc = pictureStartFile(&write, "JPEG")) return rc;
  JpegSetup setup = {pictureFile(&write), width, height, jpeg.components >= 3 ? 3 : 1, dpi,
                     (style->options & kPicStyleProgressive) != 0, style->quality, picture->credit, picture->caption};
  int rc = jpegGlueStart(&jpeg.compressor, setup) ? trvGetError() : 0;
  if (!rc) rc = processImage(&jpeg, &write);
  if (!rc && jpegGlueFinish(&jpeg.compressor)) rc = trvGetError();
  if (jpeg.compressor.created) jpeg_destroy_compress(&jpeg.compressor.cinfo);
  std::free(jpeg.wide);
  return pictureFinish(&write, rc);
}
