// The PNG picture writer: grey, RGB (CMYK and Lab converted) or paletted
// pictures through libpng, with the picture's texts in tIME and tEXt chunks.
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/pic_info.h"
#include "render/files/picture_write.h"
#include "render/files/picture_writers.h"
#include "render/files/png_glue.h"

namespace {

// generatePNG zeroes this record, so png, info, palette and expanded stay null until setUp reaches
// them and one cleanup serves a failure at any step.
struct PngPicture {
  png_structp png;
  png_infop info;
  int colourType;
  // Bits per sample as written to the header; setUp raises it from 4 to 8 when paletted rows are
  // expanded.
  int depth;
  png_color* palette;  // "PNG CLUT"
  int paletteSize;
  uint8_t* expanded;   // "CLUT Expansion": 4-bit paletted rows as RGB
};

bool is(const char* family, const char* name) { return std::strcmp(family, name) == 0; }

// The colour type and feed flags of the picture's family.
int chooseColourType(PictureItem* picture, int* colourType, uint32_t* flags) {
  const char* family = pictureFamily(picture, true);
  *flags = 0;
  if (is(family, "Indexed")) {
    // Loaded before anything reads paletteBase, palette or paletteEntries, here and in the later
    // steps.
    if (int rc = pictureLoadPalette(picture)) return rc;
    // PNG palette entries are RGB triples and the entries are copied unconverted, so any other
    // base is refused.
    if (!is(picture->paletteBase, "DeviceRGB") && !is(picture->paletteBase, "CalRGB"))
      return trvSetError(kErrUnexpectedFormat, "Cannot output %s paletted as a PNG image", picture->paletteBase);
    *colourType = PNG_COLOR_TYPE_PALETTE;
  } else if (is(family, "DeviceGray") || is(family, "Mask") || is(family, "CalGray")) {
    *colourType = PNG_COLOR_TYPE_GRAY;
  } else if (is(family, "DeviceRGB") || is(family, "CalRGB")) {
    *colourType = PNG_COLOR_TYPE_RGB;
  } else if (is(family, "DeviceCMYK")) {
    *colourType = PNG_COLOR_TYPE_RGB, *flags = kFeedCMYKToRGB;
  } else if (is(family, "Lab")) {
    *colourType = PNG_COLOR_TYPE_RGB, *flags = kFeedLabToRGB;
  } else if (picture->components == 1 || picture->components == 3 || picture->components == 4) {
    *colourType = picture->components == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    // A family not named above is judged by its component count alone, and four components are
    // treated as CMYK.
    if (picture->components == 4) *flags = kFeedCMYKToRGB;
  } else {
    return trvSetError(kErrUnexpectedFormat, "Cannot output %s as a PNG image", family);
  }
  // Added with |= after the branches so that a conversion flag chosen above survives.
  if (*colourType == PNG_COLOR_TYPE_GRAY && pictureDecodeInverts(picture)) *flags |= kFeedInvert;
  if (picture->bottomUp) *flags |= kFeedBottomFirst;
  return 0;
}

int makePalette(PngPicture* png, const PictureItem* picture) {
  // A PNG palette may hold at most 2 to the power of depth entries: at depth 2, a palette of 10 is
  // cut to 4. Expanded pictures arrive with depth already 8, so their limit is 256.
  int limit = png->colourType == PNG_COLOR_TYPE_PALETTE ? 1 << png->depth : 256;
  png->paletteSize = std::min(picture->paletteEntries, limit);
  // At least one entry is requested, so an empty palette never asks for zero bytes.
  png->palette = static_cast<png_color*>(
      trvMalloc(sizeof(png_color) * static_cast<std::size_t>(std::max(png->paletteSize, 1)), "No memory for PNG colormap"));
  if (!png->palette) return trvGetError();
  for (int i = 0; i < png->paletteSize; ++i) {
    const uint8_t* entry = picture->palette + std::size_t(i) * 3;
    png->palette[i] = {entry[0], entry[1], entry[2]};
  }
  return 0;
}

// Every libpng call runs under one of these plain functions, which return
// error 22 when the library's error exit jumps back.
int writeHeader(PngPicture* png, PictureWrite* write, png_text* texts, int textCount) {
  // The jump target is valid only while this function is active, so the row and end calls cannot
  // rely on it.
  if (setjmp(png_jmpbuf(png->png))) return kErrWriteFailed;
  png_init_io(png->png, pictureFile(write));
  // Expanded rows hold RGB bytes, so the header must say RGB although png->colourType stays
  // paletted. The palette is still written below, where PNG allows it as a suggested palette.
  int colourType = png->expanded ? PNG_COLOR_TYPE_RGB : png->colourType;
  png_set_IHDR(png->png, png->info, static_cast<png_uint_32>(write->width), static_cast<png_uint_32>(write->height),
               png->depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_uint_32 perMetre = picPixelsPerMetre(write->dpi);
  png_set_pHYs(png->png, png->info, perMetre, perMetre, PNG_RESOLUTION_METER);
  if (png->palette) png_set_PLTE(png->png, png->info, png->palette, png->paletteSize);
  png_time now;
  // tIME is defined in UTC, which is what this conversion yields.
  png_convert_from_time_t(&now, std::time(nullptr));
  png_set_tIME(png->png, png->info, &now);
  // Texts and time must be attached before png_write_info, which writes the chunks that go ahead
  // of the image data.
  png_set_text(png->png, png->info, texts, textCount);
  png_write_info(png->png, png->info);
  return 0;
}

// A 4-bit paletted row as RGB bytes.
void expandNibbles(const PngPicture* png, const PictureItem* picture, const uint8_t* row, int width) {
  for (int i = 0; i < width; ++i) {
    // The high nibble is the left pixel: byte 0x3A gives index 3 for an even i, then 10 for the
    // odd one.
    int index = i % 2 ? row[i / 2] & 0x0F : row[i / 2] >> 4;
    // An index past the last palette entry is drawn in the colour of entry 0.
    if (index >= picture->paletteEntries) index = 0;
    std::memcpy(png->expanded + std::size_t(i) * 3, picture->palette + std::size_t(index) * 3, 3);
  }
}

int writeRows(PngPicture* png, PictureWrite* write) {
  const PictureItem* picture = write->picture;
  // pageNumber counts from 0 and the text from 1. The string is owned here, outside writeHeader,
  // because a longjmp past a C++ destructor is undefined, and it has to outlive that call.
  std::string page = std::to_string(picture->pageNumber + 1);
  char time[64];
  pictureTimeTexts(time, sizeof time, nullptr, 0);
  png_text texts[6] = {pngGlueText("Description", picture->caption),
                       pngGlueText("Copyright", picture->credit),
                       pngGlueText("Document Name", picture->documentName),
                       pngGlueText("Page Number", page.c_str()),
                       pngGlueText("Software", "Written using Tarvel Technology"),
                       pngGlueText("Time", time)};
  if (writeHeader(png, write, texts, 6)) return trvGetError();
  for (int y = 0; y < write->height; ++y) {
    if (int rc = pictureReadRow(write, y)) return rc;
    uint8_t* row = write->row;
    if (png->expanded) {
      expandNibbles(png, picture, row, write->width);
      // The same buffer is refilled for each row, so it must be written out before the next one is
      // expanded.
      row = png->expanded;
    }
    if (pngGlueWriteRow(png->png, row)) return trvGetError();
  }
  return pngGlueWriteEnd(png->png, png->info) ? trvGetError() : 0;
}

// The order matters: the colour type decides whether a palette is needed, and depth is settled
// before makePalette takes its limit from it. Nothing is released here on failure; generatePNG
// frees whatever png holds by then.
int setUp(PngPicture* png, PictureWrite* write, uint32_t* flags) {
  PictureItem* picture = write->picture;
  if (int rc = chooseColourType(picture, &png->colourType, flags)) return rc;
  png->depth = picture->image->bitsPerComponent;
  if (png->colourType == PNG_COLOR_TYPE_PALETTE) {
    if (png->depth == 4) {
      png->depth = 8;
      // Two pixels per source byte, six RGB bytes per pair, with an odd width rounded up: width 5
      // gives 6 / 2 * 6 = 18 bytes, of which 15 are used.
      png->expanded = static_cast<uint8_t*>(trvMalloc(std::size_t(write->width + 1) / 2 * 6, "No memory for palette lookup"));
      if (!png->expanded) return trvGetError();
    }
    if (int rc = makePalette(png, picture)) return rc;
  }
  if (int rc = pictureStartFile(write, nullptr)) return rc;
  png->png = pngGlueCreateWrite();
  png->info = png->png ? png_create_info_struct(png->png) : nullptr;
  // A null info covers both failures, since it is not created without png.
  if (!png->info) return trvSetError(kErrOpenFailed, "Failed to create PNG structures");
  return 0;
}

}  // namespace

int generatePNG(PictureItem* picture, TRVPicStyle* style, const char* path, ProgBar* progress, int width, int height,
                int dpi, float share, int colourFormat) {
  // A true result ends the work here with the code left in rendered; otherwise the picture is
  // written from its samples below.
  if (int rendered = 0; pictureRenderStrips(picture, path, kPicStylePNG, colourFormat, width, height, &rendered))
    return rendered;
  if (height <= 0 || width <= 0) return trvSetError(kErrOutOfRange, "generatePNG");
  PictureWrite write = {picture, style, path, progress, width, height, dpi, share, nullptr, nullptr, nullptr};
  PngPicture png = {};
  uint32_t flags = 0;
  // Each step runs only while rc is 0, and the cleanup after them runs on every path, so a new
  // step should follow the same pattern instead of returning early.
  int rc = setUp(&png, &write, &flags);
  int components = picture->components;
  if (!rc) rc = pictureOpenFeed(&write, flags, components, "png image");
  if (!rc) rc = writeRows(&png, &write);
  if (png.png) png_destroy_write_struct(&png.png, &png.info);
  std::free(png.palette);
  std::free(png.expanded);
  // Called after success and failure alike, with rc telling which.
  return pictureFinish(&write, rc);
}
