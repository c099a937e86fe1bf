/*
 * Wraps libjpeg's compression calls so that a fatal library error turns into a return code.
 * jpegGlueStart installs the handlers, creates the compressor and writes everything ahead of the
 * first row; the scanline and finish calls then work on the same JpegCompressor. Each of the three
 * sets the shared jump buffer anew, because a buffer set by a function that has returned cannot be
 * jumped to.
 */
#include "render/files/jpeg_glue.h"

#include <algorithm>
#include <cstring>

#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

// Valid only while cinfo is the first member of JpegCompressor.
JpegCompressor* compressorOf(j_common_ptr cinfo) { return reinterpret_cast<JpegCompressor*>(cinfo); }

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  trvSetError(kErrSystem, "JPEG Compression Engine : %s", message);
  // libjpeg requires that the error exit does not return, so the message is recorded before the
  // jump.
  std::longjmp(compressorOf(cinfo)->jump, 1);
}

void jpegOutputMessage(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  trvTrace("libjpeg: %s", message);
}

}  // namespace

void jpegGlueInstallErrors(JpegCompressor* compressor) {
  compressor->cinfo.err = jpeg_std_error(&compressor->errors);
  compressor->errors.error_exit = jpegErrorExit;
  compressor->errors.output_message = jpegOutputMessage;
}

int jpegGlueWriteScanline(JpegCompressor* compressor, uint8_t* row) {
  if (setjmp(compressor->jump)) return kErrSystem;
  JSAMPROW rows[1] = {row};
  jpeg_write_scanlines(&compressor->cinfo, rows, 1);
  return 0;
}

int jpegGlueFinish(JpegCompressor* compressor) {
  if (setjmp(compressor->jump)) return kErrSystem;
  jpeg_finish_compress(&compressor->cinfo);
  return 0;
}

void jpegGlueWriteComment(j_compress_ptr cinfo, const char* text) {
  if (!text || !*text) return;
  // The marker's 16-bit length counts its own two bytes: 65535 - 2 = 65533. Longer text is cut.
  std::size_t length = std::min<std::size_t>(std::strlen(text), 65533);  // a marker's longest payload
  jpeg_write_marker(cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(text), static_cast<unsigned>(length));
}

int jpegGlueStart(JpegCompressor* compressor, const JpegSetup& setup) {
  jpegGlueInstallErrors(compressor);
  if (setjmp(compressor->jump)) return kErrSystem;
  jpeg_create_compress(&compressor->cinfo);
  // Set right after creation, so that a failure in any later step still leaves the caller knowing
  // there is a compressor to destroy.
  compressor->created = true;
  j_compress_ptr cinfo = &compressor->cinfo;
  jpeg_stdio_dest(cinfo, setup.file);
  cinfo->image_width = static_cast<JDIMENSION>(setup.width);
  cinfo->image_height = static_cast<JDIMENSION>(setup.height);
  cinfo->input_components = setup.components;
  // Must be set before jpeg_set_defaults, which derives the file's colour space from it.
  cinfo->in_color_space = setup.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(cinfo);
  // Comes after jpeg_set_defaults, which would reset the density; unit 1 is dots per inch.
  cinfo->density_unit = 1;
  cinfo->X_density = static_cast<UINT16>(setup.dpi);
  cinfo->Y_density = static_cast<UINT16>(setup.dpi);
  if (setup.progressive) jpeg_simple_progression(cinfo);
  jpeg_set_quality(cinfo, setup.quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  // Markers may only be written between jpeg_start_compress and the first scan line.
  jpegGlueWriteComment(cinfo, setup.firstComment);
  jpegGlueWriteComment(cinfo, setup.secondComment);
  return 0;
}
