// The PNG stream: grey, RGB or 1-bit rows through libpng, with the
// resolution in pHYs and the two texts as tEXt chunks.
#include <csetjmp>
#include <cstring>

#include "core/base/error_status.h"
#include "render/files/pic_stream_kinds.h"
#include "render/files/png_glue.h"

namespace {

struct PngStream {
  PicInfo info;
  png_structp png;
  png_infop pngInfo;
};

PngStream* pngOf(PicInfo* stream) { return reinterpret_cast<PngStream*>(stream); }

void destroyLibrary(PngStream* png) {
  if (png->png) png_destroy_write_struct(&png->png, &png->pngInfo);
  png->png = nullptr;
  png->pngInfo = nullptr;
}

void pngStreamAbort(PicInfo* stream) {
  destroyLibrary(pngOf(stream));
  picStreamDiscard(stream);
}

// Every libpng call of the stream runs under one of these, which return
// error 22 when the library's error exit jumps back.
int writeInfo(PngStream* png, int width, int height, int depth, int colourType, int dpi, png_text* texts) {
  if (setjmp(png_jmpbuf(png->png))) return kErrWriteFailed;
  png_init_io(png->png, picStreamFile(&png->info));
  png_set_IHDR(png->png, png->pngInfo, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_uint_32 perMetre = picPixelsPerMetre(dpi);
  png_set_pHYs(png->png, png->pngInfo, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_set_text(png->png, png->pngInfo, texts, 2);
  // Rendered pages are mostly runs of one colour, which deflate finds as
  // well unfiltered: no filter gives files a tenth smaller than the up filter
  // and saves its pass over every row. The fastest deflate level costs a
  // tenth more bytes than the default for half the time.
  png_set_filter(png->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png->png, 1);
  png_write_info(png->png, png->pngInfo);
  return 0;
}

}  // namespace

PicInfo* pngStreamCreate(const char* path) {
  PicInfo* stream = picStreamAlloc(sizeof(PngStream), kPicPNG, path, "No memory for png stream");
  if (!stream) return nullptr;
  stream->open = pngStreamOpen;
  stream->writeRow = pngStreamWriteRow;
  stream->abort = pngStreamAbort;
  stream->close = pngStreamClose;
  stream->leavesRows = 1;  // libpng copies each row before transforming it
  return stream;
}

int pngStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                  int colourFormat) {
  int depth, colourType, components;
  switch (colourFormat) {
    case kColourFormatGrey: depth = 8, colourType = PNG_COLOR_TYPE_GRAY, components = 1; break;
    case kColourFormatRGB: depth = 8, colourType = PNG_COLOR_TYPE_RGB, components = 3; break;
    case kColourFormatBilevel:
    case kColourFormatDithered: depth = 1, colourType = PNG_COLOR_TYPE_GRAY, components = 1; break;
    default: return trvSetError(kErrUnexpectedFormat, "Bad colour format for PNG");
  }
  PngStream* png = pngOf(stream);
  if (png->png) return trvSetError(kErrInvalidArgument, "PNG stream opened twice");
  if (int rc = picStreamStartFile(stream, "Failed to create png stream")) return rc;
  stream->width = width;
  stream->height = height;
  stream->bitsPerPixel = picColourFormatBits(colourFormat);
  stream->components = components;
  stream->rows = 0;
  png->png = pngGlueCreateWrite();
  png->pngInfo = png->png ? png_create_info_struct(png->png) : nullptr;
  if (!png->pngInfo) {
    destroyLibrary(png);
    return trvSetError(kErrOpenFailed, "Failed to create PNG structures");
  }
  png_text texts[2] = {pngGlueText("Comment", secondText), pngGlueText("Copyright", firstText)};
  if (writeInfo(png, width, height, depth, colourType, dpi, texts)) {
    stream->failed = 1;
    return trvGetError();
  }
  return 0;
}

int pngStreamWriteRow(PicInfo* stream, uint8_t* row) {
  PngStream* png = pngOf(stream);
  if (!png->png || stream->rows >= stream->height) return trvSetError(kErrInvalidArgument, "PNG stream row out of order");
  ++stream->rows;
  int rc = pngGlueWriteRow(png->png, row);
  stream->failed |= rc != 0;
  return rc;
}

int pngStreamClose(PicInfo* stream) {
  PngStream* png = pngOf(stream);
  if (png->png || stream->failed) {
    int rc = picStreamCheckComplete(stream);
    if (!rc && pngGlueWriteEnd(png->png, png->pngInfo)) rc = trvGetError();
    if (rc) {
      pngStreamAbort(stream);
      return rc;
    }
  }
  destroyLibrary(png);
  return picStreamCommit(stream);
}
