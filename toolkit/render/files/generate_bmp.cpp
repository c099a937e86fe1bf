// The BMP picture writer: 1-bit, 8-bit grey, 24-bit RGB (CMYK and Lab
// converted) or 4-bit and 8-bit paletted pictures, rows bottom first.
#include <cstring>

#include "core/base/error_status.h"
#include "render/files/bmp_info.h"
#include "render/files/picture_write.h"
#include "render/files/picture_writers.h"

namespace {

bool is(const char* family, const char* name) { return std::strcmp(family, name) == 0; }

struct BmpLayout {
  int bits;      // bits a sample
  int samples;   // samples a pixel in the file
  int components;  // samples a pixel from the feed
  uint32_t flags;
  bool palette;  // the picture's palette goes into the file
};

int chooseLayout(PictureItem* picture, BmpLayout* layout) {
  const FPImageInfo* image = picture->image;
  *layout = {image->bitsPerComponent, picture->components, picture->components, 0, false};
  const char* family = pictureFamily(picture, false);
  if (is(family, "Indexed")) {
    // A 1-bit paletted picture is written as black and white.
    if (picture->components == 1 && image->bitsPerComponent == 1) return 0;
    if (int rc = pictureLoadPalette(picture)) return rc;
    if (!is(picture->paletteBase, "DeviceRGB") && !is(picture->paletteBase, "CalRGB"))
      return trvSetError(kErrUnexpectedFormat, "Cannot output non-rgb paletted BMP image");
    layout->samples = layout->components = 1;
    layout->palette = true;
    return 0;
  }
  int photometric = colourSpaceToPhotometric(family, picture->components);
  if (photometric < 0) return trvSetError(kErrUnexpectedFormat, "Cannot output BMP image");
  if (photometric == 5) layout->samples = 3, layout->flags = kFeedCMYKToRGB;
  if (photometric == 8) layout->flags = kFeedLabToRGB;
  if (photometric == 1 && pictureDecodeInverts(picture)) layout->flags = kFeedInvert;
  // The depths a BMP file can hold without a palette of the picture's own.
  bool fits = (layout->samples == 1 && (layout->bits == 1 || layout->bits == 8)) ||
              (layout->samples == 3 && layout->bits == 8);
  return fits ? 0 : trvSetError(kErrUnexpectedFormat, "Cannot output BMP image");
}

}  // namespace

int generateBMP(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                int dpi, float share, int colourFormat) {
  if (int rendered = 0; pictureRenderStrips(picture, path, kPicStyleBMP, colourFormat, width, height, &rendered))
    return rendered;
  if (height <= 0 || width <= 0) return trvSetError(kErrOutOfRange, "generateBMP");
  BmpLayout layout;
  if (int rc = chooseLayout(picture, &layout)) return rc;
  PictureWrite write = {picture, style, path, progress, width, height, dpi, share, nullptr, nullptr, nullptr};
  if (int rc = pictureStartFile(&write, nullptr)) return rc;
  BMPInfo* bmp = bmpInfoCreate(width, height, dpi, layout.bits, layout.samples, false);
  int rc = bmp ? 0 : trvSetError(kErrOpenFailed, "Failed to create BMP structures");
  if (!rc && layout.palette) rc = bmpSetPalette(bmp, picture->palette, picture->paletteEntries, layout.bits);
  if (!rc) {
    bmp->file = pictureFile(&write);
    rc = bmpWriteHeader(bmp);
  }
  // BMP rows go bottom row first.
  uint32_t order = picture->bottomUp ? 0 : kFeedBottomFirst;
  if (!rc) rc = pictureOpenFeed(&write, layout.flags | order, layout.components, "bmp image");
  for (int y = 0; !rc && y < height; ++y) {
    rc = pictureReadRow(&write, y);
    if (!rc) rc = bmpWriteRow(bmp, write.row);
  }
  bmpInfoFree(bmp);
  return pictureFinish(&write, rc);
}
