// The JPEG stream: grey or RGB rows through libjpeg, with the resolution in
// the JFIF header and the two texts as comment markers.
#include <cstring>

#include "core/base/error_status.h"
#include "render/files/jpeg_glue.h"
#include "render/files/pic_stream_kinds.h"

namespace {

// info has to stay first, because jpegOf casts the shared PicInfo pointer to this type. The record
// is released with free, so its members must not need destructors.
struct JpegStream {
  PicInfo info;
  JpegCompressor compressor;
};

JpegStream* jpegOf(PicInfo* stream) { return reinterpret_cast<JpegStream*>(stream); }

// Clearing the flag makes a second call do nothing.
void destroyCompressor(JpegCompressor* compressor) {
  if (compressor->created) jpeg_destroy_compress(&compressor->cinfo);
  compressor->created = false;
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
  // The density fields in the header are 16 bits wide, hence the limit on dpi.
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION || dpi > 65535)
    return trvSetError(kErrOutOfRange, "Picture size out of range for JPEG");
  JpegStream* jpeg = jpegOf(stream);
  // jpegGlueStart sets created, so this catches a second open before it could overwrite a live
  // compressor.
  if (jpeg->compressor.created) return trvSetError(kErrInvalidArgument, "JPEG stream opened twice");
  if (picStreamStartFile(stream, "JPEG file")) return trvSetError(kErrCreateFailed, "JPEG file '%s'", stream->path);
  stream->width = width;
  stream->height = height;
  stream->bitsPerPixel = picColourFormatBits(colourFormat);
  stream->components = colourFormat == kColourFormatGrey ? 1 : 3;
  stream->rows = 0;
  JpegSetup setup = {picStreamFile(stream), width, height, stream->components, dpi,
                     stream->progressive, stream->quality, firstText, secondText};
  int rc = jpegGlueStart(&jpeg->compressor, setup);
  // Remembered so that jpegStreamClose discards the file even if the caller ignores this error.
  stream->failed |= rc != 0;
  return rc;
}

int jpegStreamWriteRow(PicInfo* stream, uint8_t* row) {
  JpegStream* jpeg = jpegOf(stream);
  // Refuses rows before a successful open and rows beyond the declared height.
  if (!jpeg->compressor.created || stream->rows >= stream->height)
    return trvSetError(kErrInvalidArgument, "JPEG stream row out of order");
  // Counted before the write, so a failed row counts too; failed is what keeps such a picture from
  // being committed.
  ++stream->rows;
  int rc = jpegGlueWriteScanline(&jpeg->compressor, row);
  stream->failed |= rc != 0;
  return rc;
}

void jpegStreamAbort(PicInfo* stream) {
  JpegStream* jpeg = jpegOf(stream);
  // Goes first because the compressor lives inside the record that picStreamDiscard frees.
  destroyCompressor(&jpeg->compressor);
  picStreamDiscard(stream);
}

int jpegStreamClose(PicInfo* stream) {
  JpegStream* jpeg = jpegOf(stream);
  // A stream that was never opened has no rows to miss: there is no file, and the commit only
  // frees the record.
  if (!jpeg->compressor.created && !stream->failed) return picStreamCommit(stream);
  // Missing rows are caught here, before jpeg_finish_compress, which treats too few scan lines as
  // a fatal error.
  int rc = picStreamCheckComplete(stream);
  if (!rc) rc = jpegGlueFinish(&jpeg->compressor);
  if (rc) {
    // Frees the stream, so only the local rc may be used after it.
    jpegStreamAbort(stream);
    return rc;
  }
  // By now jpeg_finish_compress has written the last data, so the compressor can go before the
  // file is committed.
  destroyCompressor(&jpeg->compressor);
  return picStreamCommit(stream);
}
