// The TIFF picture writer: the picture's own samples and colour model
// (CMYK stays CMYK, Lab stays CIELab unless the style converts it), with a
// colour map for paletted pictures and the picture's texts as tags.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/pic_info.h"
#include "render/files/picture_write.h"
#include "render/files/picture_writers.h"
#include "render/files/tiff_glue.h"

namespace {

bool is(const char* family, const char* name) { return std::strcmp(family, name) == 0; }

// Settled once by chooseLayout, then read by the tags, the feed and the row loop, which have to
// agree on it.
struct TiffLayout {
  int photometric;
  uint32_t flags;
  bool labShift;   // 128 taken from a and b of every CIELab pixel
  bool invertAll;  // WhiteIsZero grey: every byte inverted
};

int chooseLayout(PictureItem* picture, const TRVPicStyle* style, TiffLayout* layout) {
  *layout = {};
  const char* family = pictureFamily(picture, false);
  layout->photometric = colourSpaceToPhotometric(family, picture->components);
  if (layout->photometric < 0) return trvSetError(kErrUnexpectedFormat, "Unknown photmetric for TIFF image");
  // 3 is PHOTOMETRIC_PALETTE, 8 is PHOTOMETRIC_CIELAB and 1 is PHOTOMETRIC_MINISBLACK.
  if (layout->photometric == 3) {
    if (int rc = pictureLoadPalette(picture)) return rc;
    // A TIFF colour map holds RGB values and setColourMap does not convert, so other bases are
    // refused.
    if (!is(picture->paletteBase, "DeviceRGB") && !is(picture->paletteBase, "CalRGB"))
      return trvSetError(kErrUnexpectedFormat, "Cannot output non-rgb paletted TIFF image");
  } else if (layout->photometric == 8) {
    if (style->options & kPicStyleLabToRGB) {
      layout->photometric = PHOTOMETRIC_RGB;
      layout->flags = kFeedLabToRGB;
    } else {
      // The rows carry a and b offset by 128, while TIFF CIELab stores them as signed bytes. Rows
      // converted to RGB must not be shifted, so only this branch sets it.
      layout->labShift = true;
    }
  } else if (layout->photometric == 1) {
    // Grey is written with 0 as white, so black-is-zero samples have to be inverted: 0x00 becomes
    // 0xFF. When the picture's own decode inverts, the two inversions cancel and the bytes go out
    // as they are.
    layout->photometric = PHOTOMETRIC_MINISWHITE;
    layout->invertAll = !pictureDecodeInverts(picture);
  }
  if (picture->bottomUp) layout->flags |= kFeedBottomFirst;
  return 0;
}

int compressionFor(int bits, uint32_t options) {
  // The fax schemes only code bilevel samples, so deeper pictures get PackBits whatever the
  // options say. With both fax options set, Group 3 wins.
  if (bits != 1) return COMPRESSION_PACKBITS;
  if (options & kPicStyleCCITT3) return COMPRESSION_CCITTFAX3;
  if (options & kPicStyleCCITT4) return COMPRESSION_CCITTFAX4;
  return COMPRESSION_PACKBITS;
}

// Entry i of each channel is the palette's component times 256.
int setColourMap(TIFF* tiff, const PictureItem* picture) {
  // libtiff reads 2 to the power of the sample depth entries from each channel, hence 256 for 8
  // bits and 16 for 4.
  int size = picture->image->bitsPerComponent == 8 ? 256 : 16;
  auto* map = static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * 3 * std::size_t(size), "No memory for TIFF colormap"));
  if (!map) return trvGetError();
  // Entries beyond a short palette stay black.
  std::memset(map, 0, sizeof(uint16_t) * 3 * std::size_t(size));
  // The map is all reds, then all greens, then all blues. With size 16, entry 2 of (255, 0, 16)
  // sets map[2] = 65280, map[18] = 0 and map[34] = 4096.
  for (int i = 0; i < std::min(size, picture->paletteEntries); ++i)
    for (int c = 0; c < 3; ++c) map[c * size + i] = static_cast<uint16_t>(picture->palette[std::size_t(i) * 3 + c] * 256);
  // libtiff copies the three arrays, so the map can be freed at once. It takes their length from
  // BITSPERSAMPLE, so setTags has to run first.
  TIFFSetField(tiff, TIFFTAG_COLORMAP, map, map + size, map + 2 * size);
  std::free(map);
  return 0;
}

void setTags(TIFF* tiff, const PictureWrite& write, const TiffLayout& layout) {
  const PictureItem* picture = write.picture;
  int bits = picture->image->bitsPerComponent;
  bool rgb = layout.flags & kFeedLabToRGB;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(write.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(write.height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, rgb ? 3 : picture->components);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(write.dpi));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(write.dpi));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, compressionFor(bits, write.style->options));
  // The default is worked out from the width, depth, samples and compression already set, so this
  // call must stay below those tags.
  uint32_t strip = TIFFDefaultStripSize(tiff, 0);
  // Capped so that a low picture does not declare a strip taller than itself.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::min<uint32_t>(strip, static_cast<uint32_t>(write.height)));
  // The separator is added even when a text is null: with neither present the description is ". ".
  std::string description = std::string(picture->caption ? picture->caption : "") + ". " +
                            (picture->credit ? picture->credit : "");
  char time[32];
  pictureTimeTexts(nullptr, 0, time, sizeof time);
  TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, description.c_str());
  TIFFSetField(tiff, TIFFTAG_DATETIME, time);
  TIFFSetField(tiff, TIFFTAG_DOCUMENTNAME, picture->documentName ? picture->documentName : "");
  // This tag counts pages from 0, so nothing is added as in the PNG text; a total of 0 means the
  // page count is not given.
  TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(picture->pageNumber), static_cast<uint16_t>(0));
  TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Written using Tarvel Technology");
}

void adjustRow(uint8_t* row, int64_t bytes, const TiffLayout& layout) {
  if (layout.labShift) {
    // Steps over whole three-byte pixels, leaving the first byte, L, alone.
    for (int64_t i = 0; i + 2 < bytes; i += 3) {
      // The subtraction wraps within the byte: 128 becomes 0, and 100 becomes 228, which reads as
      // -28 when signed.
      row[i + 1] = static_cast<uint8_t>(row[i + 1] - 128);
      row[i + 2] = static_cast<uint8_t>(row[i + 2] - 128);
    }
  } else if (layout.invertAll) {
    for (int64_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
  }
}

int writeRows(TIFF* tiff, PictureWrite* write, const TiffLayout& layout) {
  // Rounded up to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2. The 64-bit product keeps a
  // wide picture from overflowing int.
  int64_t bytes = (int64_t{write->width} * write->picture->image->bitsPerComponent * write->picture->components + 7) / 8;
  for (int y = 0; y < write->height; ++y) {
    if (int rc = pictureReadRow(write, y)) return rc;
    adjustRow(write->row, bytes, layout);
    // Rows go in ascending order, because libtiff cannot write compressed scanlines at random
    // within a strip.
    if (TIFFWriteScanline(tiff, write->row, static_cast<uint32_t>(y), 0) < 0)
      return trvSetError(kErrWriteFailed, "Error Writing TIFF data to disk: %s", tiffGlueLastError());
  }
  // Flushed here because TIFFClose returns nothing: a failure on the last strip could not be
  // reported from there.
  if (!TIFFFlush(tiff)) return trvSetError(kErrWriteFailed, "Error Writing TIFF data to disk: %s", tiffGlueLastError());
  return 0;
}

}  // namespace

int generateTIFF(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                 int dpi, float share, int colourFormat) {
  if (int rendered = 0; pictureRenderStrips(picture, path, kPicStyleTIFF, colourFormat, width, height, &rendered))
    return rendered;
  if (height <= 0 || width <= 0) return trvSetError(kErrOutOfRange, nullptr);
  TiffLayout layout;
  // An unsupported picture is refused before a file is started, so this return has nothing to
  // finish.
  if (int rc = chooseLayout(picture, style, &layout)) return rc;
  PictureWrite write = {picture, style, path, progress, width, height, dpi, share, nullptr, nullptr, nullptr};
  if (int rc = pictureStartFile(&write, "TIFF")) return rc;
  tiffGlueClearError();
  TIFF* tiff = tiffGlueOpenWrite(pictureFile(&write), path, "Failed to create TIFF file");
  int rc = tiff ? 0 : trvSetError(kErrCreateFailed, "Failed to create TIFF file '%s'", path);
  if (!rc) {
    setTags(tiff, write, layout);
    // Has to follow setTags, which sets the sample depth the map is measured by.
    if (layout.photometric == PHOTOMETRIC_PALETTE) rc = setColourMap(tiff, picture);
  }
  if (!rc) rc = pictureOpenFeed(&write, layout.flags, picture->components, "Tiff image");
  if (!rc) rc = writeRows(tiff, &write, layout);
  // After a failure the handle is discarded instead of closed, because TIFFClose would still write
  // out pending data and the directory.
  if (tiff && rc) tiffGlueDiscard(tiff);
  if (tiff && !rc) TIFFClose(tiff);
  return pictureFinish(&write, rc);
}
