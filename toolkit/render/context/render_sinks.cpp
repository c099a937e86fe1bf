// The band sinks: each opens its output at band 1, writes every row of each
// band, and finishes the output after the last band (or abandons it when
// the render fails, leaving no partial file).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "render/context/render_output.h"
#include "render/context/render_request.h"
#include "render/files/pic_info.h"
#include "render/files/tiff_glue.h"

namespace {

// Rows of a dithered band hold their packed bits at the start of each
// output-width stride: the sink reads them as 8-bit rows.
void ditherReset(RendStruct* context) {
  if (context->device.dither) context->device.bitsPerPixel = 8;
}

int64_t bandStride(const RendStruct* context) {
  return (int64_t{context->device.bitsPerPixel} * context->outWidth + 7) / 8;
}

// --- raw rows -------------------------------------------------------------

TRVAtomicFile* rawFile(RendStruct* context) { return static_cast<TRVAtomicFile*>(context->rawFile); }

int rawSinkWrite(RendStruct* context) {
  if (context->bandNumber == 1) {
    context->rawFile = trvAtomicFileOpen(context->outputPath);
    if (!context->rawFile)
      return trvSetError(kErrCreateFailed, "Raw image '%s': %s", context->outputPath, std::strerror(errno));
    rawFile(context)->durable = false;  // rendered rows can be made again, as pictures
  }
  int64_t written = (int64_t{context->device.bitsPerPixel} * context->outWidth + 7) / 8;
  ditherReset(context);
  int64_t stride = bandStride(context);
  FILE* file = rawFile(context)->stream;
  for (int32_t row = 0; row < context->endRow - context->firstRow; ++row) {
    if (std::fwrite(context->band + row * stride, 1, static_cast<std::size_t>(written), file) !=
        static_cast<std::size_t>(written))
      return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
  }
  return 0;
}

int rawSinkClose(RendStruct* context) {
  int rc = trvAtomicFileCommit(rawFile(context));
  context->rawFile = nullptr;
  return rc;
}

void rawSinkAbort(RendStruct* context) {
  trvAtomicFileAbort(rawFile(context));
  context->rawFile = nullptr;
}

// --- image-file streams ---------------------------------------------------

int streamKind(int formatLetter) {
  switch (formatLetter) {
    case kRenderFormatJPEG: return kPicJPEG;
    case kRenderFormatPNG: return kPicPNG;
    case kRenderFormatBMP: return kPicBMP;
    default: return kPicTIFF;
  }
}

int openStream(RendStruct* context, int formatLetter) {
  bool tiff = streamKind(formatLetter) == kPicTIFF;
  if (!(tiff && context->imageStream)) {
    context->imageStream = imageStreamCreate(streamKind(formatLetter), context->outputPath);
    if (!context->imageStream) return trvGetError();
  }
  PicInfo* stream = context->imageStream;
  if (tiff) imageStreamSetInvert(stream);
  if (streamKind(formatLetter) == kPicJPEG) imageStreamSetQuality(stream, context->jpegQuality);
  int format = sinkColourFormat(context->device.bitsPerPixel);
  if (int rc = stream->open(stream, context->outWidth, context->outHeight, context->dpi, context->firstText,
                            context->secondText, format))
    return rc;
  stream->components = context->device.components;
  if (tiff && context->device.bitsPerPixel == 1)
    TIFFSetField(tiffStreamGetTIFF(stream), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  int64_t rowBytes = std::max<int64_t>(bandStride(context), context->outWidth);
  context->sinkRow = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(rowBytes), "ImageWrite"));
  return context->sinkRow ? 0 : trvGetError();
}

int streamSinkWrite(RendStruct* context, int formatLetter) {
  if (context->bandNumber == 1) {
    if (int rc = openStream(context, formatLetter)) return rc;
  }
  ditherReset(context);
  int64_t stride = bandStride(context);
  // The stream may change a row (BMP swaps to B, G, R; TIFF inverts 1-bit
  // rows), so each row goes through the sink's own buffer unless the stream
  // only reads it.
  PicInfo* stream = context->imageStream;
  for (int32_t row = 0; row < context->endRow - context->firstRow; ++row) {
    uint8_t* bytes = context->band + row * stride;
    if (!stream->leavesRows)
      bytes = static_cast<uint8_t*>(std::memcpy(context->sinkRow, bytes, static_cast<std::size_t>(stride)));
    if (int rc = stream->writeRow(stream, bytes)) return rc;
  }
  return 0;
}

int tiffSinkWrite(RendStruct* context) { return streamSinkWrite(context, kRenderFormatTIFF); }
int jpegSinkWrite(RendStruct* context) { return streamSinkWrite(context, kRenderFormatJPEG); }
int pngSinkWrite(RendStruct* context) { return streamSinkWrite(context, kRenderFormatPNG); }
int bmpSinkWrite(RendStruct* context) { return streamSinkWrite(context, kRenderFormatBMP); }

int streamSinkClose(RendStruct* context) {
  std::free(context->sinkRow);
  context->sinkRow = nullptr;
  PicInfo* stream = context->imageStream;
  context->imageStream = nullptr;
  if (context->sink.keepOpen || !stream) return 0;
  return stream->close(stream);
}

// The caller's kept stream stays open: the caller abandons or closes it.
void streamSinkAbort(RendStruct* context) {
  std::free(context->sinkRow);
  context->sinkRow = nullptr;
  PicInfo* stream = context->imageStream;
  context->imageStream = nullptr;
  if (!context->sink.keepOpen && stream) stream->abort(stream);
}

}  // namespace

int sinkColourFormat(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return kColourFormatBilevel;
    case 24: return kColourFormatRGB;
    case 32: return kColourFormatCMYK;
    default: return kColourFormatGrey;
  }
}

int renderSelectOutput(RendStruct* context, int formatLetter, int requestedDevice) {
  RenderSink& sink = context->sink;
  sink = RenderSink{};
  switch (formatLetter) {
    case kRenderFormatPNG: sink = {pngSinkWrite, streamSinkClose, streamSinkAbort, 0}; break;
    case kRenderFormatBMP: sink = {bmpSinkWrite, streamSinkClose, streamSinkAbort, 0}; break;
    case kRenderFormatTIFF: sink = {tiffSinkWrite, streamSinkClose, streamSinkAbort, 0}; break;
    case kRenderFormatTIFFKeepOpen: sink = {tiffSinkWrite, streamSinkClose, streamSinkAbort, 1}; break;
    case kRenderFormatRaw: sink = {rawSinkWrite, rawSinkClose, rawSinkAbort, 0}; break;
    case kRenderFormatJPEG: sink = {jpegSinkWrite, streamSinkClose, streamSinkAbort, 0}; break;
    default: return trvSetError(kErrInvalidArgument, "Invalid output format");
  }
  bool bitmap = requestedDevice == kDeviceMono || requestedDevice == kDeviceDitheredGrey;
  if (formatLetter == kRenderFormatJPEG && (bitmap || requestedDevice == kDeviceCMYK))
    return trvSetError(kErrUnexpectedFormat, "unable to write CMYK or bitmaps in JPEG format");
  if ((formatLetter == kRenderFormatPNG || formatLetter == kRenderFormatBMP) && requestedDevice == kDeviceCMYK)
    return trvSetError(kErrUnexpectedFormat, "unable to write CMYK in PNG or BMP");
  // Its 32-bit pixels carry R, G, B and a spare byte, which no image format
  // here takes as they stand.
  if (formatLetter != kRenderFormatRaw && requestedDevice == kDeviceRGB32)
    return trvSetError(kErrUnexpectedFormat, "unable to write 32-bit RGB except as raw rows");
  return 0;
}
