// The TIFF stream: one directory a page, opened again for each further
// page; 1-bit pages in CCITT Group 4, others in PackBits.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/files/pic_stream_kinds.h"
#include "render/files/tiff_glue.h"

namespace {

// `info` must stay the first member: tiffOf casts the PicInfo pointer straight to this type.
struct TiffStream {
  PicInfo info;
  TIFF* tiff;
  int pages;
};

TiffStream* tiffOf(PicInfo* stream) { return reinterpret_cast<TiffStream*>(stream); }

void tiffStreamAbort(PicInfo* stream) {
  // Drops the libtiff handle before its file; the handle is null when no page was opened, which
  // tiffGlueDiscard accepts.
  tiffGlueDiscard(tiffOf(stream)->tiff);
  picStreamDiscard(stream);
}

// Adds libtiff's last message when there is one, so callers clear old messages before they start.
int writeFailed() {
  const char* detail = tiffGlueLastError();
  return trvSetError(kErrWriteFailed, "Error Writing TIFF data to disk%s%s", *detail ? ": " : "", detail);
}

// ImageDescription: the second text, a space, the first text.
int setDescription(TIFF* tiff, const char* firstText, const char* secondText) {
  const char* first = firstText ? firstText : "";
  const char* second = secondText ? secondText : "";
  // The 2 covers the space and the terminator: "ab" and "cd" give "cd ab" in 6 bytes. With both
  // texts empty the description is a single space.
  std::size_t size = std::strlen(first) + std::strlen(second) + 2;
  auto* text = static_cast<char*>(trvMalloc(size, "Image info fields"));
  if (!text) return trvGetError();
  std::snprintf(text, size, "%s %s", second, first);
  TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, text);
  // libtiff keeps its own copy of a string tag, so the text can go at once.
  std::free(text);
  return 0;
}

void setPageTags(TIFF* tiff, int width, int height, int dpi, int colourFormat) {
  // These defaults describe 8-bit grey, which is also what a format without a case below gets.
  int bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, compression = COMPRESSION_PACKBITS;
  switch (colourFormat) {
    case kColourFormatBilevel:
    case kColourFormatDithered:
      bits = 1, photometric = PHOTOMETRIC_MINISWHITE, compression = COMPRESSION_CCITTFAX4;
      break;
    case kColourFormatRGB: samples = 3, photometric = PHOTOMETRIC_RGB; break;
    case kColourFormatCMYK:
      samples = 4, photometric = PHOTOMETRIC_SEPARATED;
      TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
      break;
    default: break;
  }
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // libtiff works the strip size out from the row size and compression, so this must follow the
  // tags above. The limit keeps a short page from declaring more rows a strip than it has.
  uint32_t strip = TIFFDefaultStripSize(tiff, 0);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::min<uint32_t>(strip, static_cast<uint32_t>(height)));
}

}  // namespace

PicInfo* tiffStreamCreate(const char* path) {
  PicInfo* stream = picStreamAlloc(sizeof(TiffStream), kPicTIFF, path, "No memory for tiff stream");
  if (!stream) return nullptr;
  stream->open = tiffStreamOpen;
  stream->writeRow = tiffStreamWriteRow;
  stream->abort = tiffStreamAbort;
  stream->close = tiffStreamClose;
  return stream;
}

TIFF* tiffStreamGetTIFF(PicInfo* stream) {
  return stream && stream->kind == kPicTIFF ? tiffOf(stream)->tiff : nullptr;
}

int tiffStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                   int colourFormat) {
  if (colourFormat <= 0 || colourFormat > kColourFormatCMYK)
    return trvSetError(kErrUnexpectedFormat, "Invalid colour format specified");
  if (width <= 0 || height <= 0) return trvSetError(kErrOutOfRange, "zero height or width of output");
  TiffStream* tiff = tiffOf(stream);
  // Keeps a message from an earlier operation out of this call's error text.
  tiffGlueClearError();
  if (!tiff->tiff) {
    if (int rc = picStreamStartFile(stream, "Failed to create tiff stream")) return rc;
    tiff->tiff = tiffGlueOpenWrite(picStreamFile(stream), stream->path, "Failed to create tiff stream");
    if (!tiff->tiff) return trvGetError();
  } else {
    // The previous page's directory is written by this open.
    if (int rc = picStreamCheckComplete(stream)) return rc;
    // Finishes the previous page and starts an empty directory, which is why every tag is set
    // again below. The completeness check comes first, while the stream still holds that page's
    // height and row count.
    if (!TIFFWriteDirectory(tiff->tiff)) {
      stream->failed = 1;
      return writeFailed();
    }
  }
  stream->width = width;
  stream->height = height;
  stream->bitsPerPixel = picColourFormatBits(colourFormat);
  setPageTags(tiff->tiff, width, height, dpi, colourFormat);
  if (int rc = setDescription(tiff->tiff, firstText, secondText)) return rc;
  ++tiff->pages;
  // Row numbers start again at 0 on each page; tiffStreamWriteRow passes this count to libtiff as
  // the row index.
  stream->rows = 0;
  return 0;
}

int tiffStreamWriteRow(PicInfo* stream, uint8_t* row) {
  TiffStream* tiff = tiffOf(stream);
  if (!tiff->tiff || stream->rows >= stream->height)
    return trvSetError(kErrInvalidArgument, "TIFF stream row out of order");
  if (stream->bitsPerPixel == 1 && stream->invertBilevel) {
    int bytes = (stream->width + 7) / 8;
    // Inverts the caller's own buffer, padding bits included, so the caller must refill it before
    // the next row. A width of 10 flips 2 bytes.
    for (int i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
  }
  if (TIFFWriteScanline(tiff->tiff, row, static_cast<uint32_t>(stream->rows), 0) < 0) {
    stream->failed = 1;
    return writeFailed();
  }
  ++stream->rows;
  return 0;
}

int tiffStreamClose(PicInfo* stream) {
  TiffStream* tiff = tiffOf(stream);
  // No page was opened, so there is nothing for libtiff to finish.
  if (!tiff->tiff && !stream->failed) return picStreamCommit(stream);
  if (int rc = picStreamCheckComplete(stream)) {
    tiffStreamAbort(stream);
    return rc;
  }
  tiffGlueClearError();
  // TIFFClose returns no result, so the flush comes first to let a failed write, such as on a full
  // disk, be reported and the file abandoned.
  if (!TIFFFlush(tiff->tiff)) {
    int rc = writeFailed();
    tiffStreamAbort(stream);
    return rc;
  }
  // Closes libtiff's duplicate descriptor; the stream's own file stays open for the commit.
  // Clearing the pointer keeps a later abort from discarding a freed handle.
  TIFFClose(tiff->tiff);
  tiff->tiff = nullptr;
  return picStreamCommit(stream);
}
