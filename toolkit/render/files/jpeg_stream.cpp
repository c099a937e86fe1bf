// The JPEG stream: grey or RGB rows through libjpeg, with the resolution in
// the JFIF header and the two texts as comment markers.
#include <cstring>

#include "core/base/error_status.h"
#include "render/files/jpeg_glue.h"
#include "render/files/pic_stream_kinds.h"

namespace {

struct JpegStream {
  PicInfo info;
  JpegCompressor compressor;
};

JpegStream* jpegOf(PicInfo* stream) { return reinterpret_cast<JpegStream*>(stream); }

void destroyCompressor(JpegCompressor* compressor) {
  if (compressor->created) jpeg_destroy_compress(&compressor->cinfo);
  compressor->created = false;
}

void writeComment(j_compress_ptr cinfo, const char* text) {
  if (!text || !*text) return;
  std::size_t length = std::strlen(text);
  if (length > 65533) length = 65533;  // a marker's longest payload
  jpeg_write_marker(cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(text), static_cast<unsigned>(length));
}

int startCompression(JpegStream* jpeg, int width, int height, int dpi, const char* firstText,
                     const char* secondText, int components) {
  JpegCompressor* compressor = &jpeg->compressor;
  jpegGlueInstallErrors(compressor);
  if (setjmp(compressor->jump)) return kErrSystem;
  jpeg_create_compress(&compressor->cinfo);
  compressor->created = true;
  j_compress_ptr cinfo = &compressor->cinfo;
  jpeg_stdio_dest(cinfo, picStreamFile(&jpeg->info));
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = components;
  cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(cinfo);
  cinfo->density_unit = 1;
  cinfo->X_density = static_cast<UINT16>(dpi);
  cinfo->Y_density = static_cast<UINT16>(dpi);
  if (jpeg->info.progressive) jpeg_simple_progression(cinfo);
  jpeg_set_quality(cinfo, jpeg->info.quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  writeComment(cinfo, firstText);
  writeComment(cinfo, secondText);
  return 0;
}

int writeScanline(JpegCompressor* compressor, uint8_t* row) {
  if (setjmp(compressor->jump)) return kErrSystem;
  JSAMPROW rows[1] = {row};
  jpeg_write_scanlines(&compressor->cinfo, rows, 1);
  return 0;
}

int finishCompression(JpegCompressor* compressor) {
  if (setjmp(compressor->jump)) return kErrSystem;
  jpeg_finish_compress(&compressor->cinfo);
  destroyCompressor(compressor);
  return 0;
}

}  // namespace

PicInfo* jpegStreamCreate(const char* path) {
  PicInfo* stream = picStreamAlloc(sizeof(JpegStream), kPicJPEG, path, "No memory for jpeg stream");
  if (!stream) return nullptr;
  stream->open = jpegStreamOpen;
  stream->writeRow = jpegStreamWriteRow;
  stream->abort = jpegStreamAbort;
  stream->close = jpegStreamClose;
  return stream;
}

int jpegStreamOpen(PicInfo* stream, int width, int height, int dpi, const char* firstText, const char* secondText,
                   int colourFormat) {
  if (colourFormat != kColourFormatGrey && colourFormat != kColourFormatRGB)
    return trvSetError(kErrOutOfRange, "Invalid bit depth for jpeg stream");
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION || dpi > 65535)
    return trvSetError(kErrOutOfRange, "Picture size out of range for JPEG");
  JpegStream* jpeg = jpegOf(stream);
  if (jpeg->compressor.created) return trvSetError(kErrInvalidArgument, "JPEG stream opened twice");
  if (picStreamStartFile(stream, "JPEG file")) return trvSetError(kErrCreateFailed, "JPEG file '%s'", stream->path);
  stream->width = width;
  stream->height = height;
  stream->bitsPerPixel = picColourFormatBits(colourFormat);
  stream->components = colourFormat == kColourFormatGrey ? 1 : 3;
  stream->rows = 0;
  int rc = startCompression(jpeg, width, height, dpi, firstText, secondText, stream->components);
  stream->failed |= rc != 0;
  return rc;
}

int jpegStreamWriteRow(PicInfo* stream, uint8_t* row) {
  JpegStream* jpeg = jpegOf(stream);
  if (!jpeg->compressor.created || stream->rows >= stream->height)
    return trvSetError(kErrInvalidArgument, "JPEG stream row out of order");
  ++stream->rows;
  int rc = writeScanline(&jpeg->compressor, row);
  stream->failed |= rc != 0;
  return rc;
}

void jpegStreamAbort(PicInfo* stream) {
  JpegStream* jpeg = jpegOf(stream);
  destroyCompressor(&jpeg->compressor);
  picStreamDiscard(stream);
}

int jpegStreamClose(PicInfo* stream) {
  JpegStream* jpeg = jpegOf(stream);
  if (!jpeg->compressor.created && !stream->failed) return picStreamCommit(stream);
  int rc = picStreamCheckComplete(stream);
  if (!rc) rc = finishCompression(&jpeg->compressor);
  if (rc) {
    jpegStreamAbort(stream);
    return rc;
  }
  return picStreamCommit(stream);
}
