#include "render/files/jpeg_glue.h"

#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

JpegCompressor* compressorOf(j_common_ptr cinfo) { return reinterpret_cast<JpegCompressor*>(cinfo); }

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  trvSetError(kErrSystem, "JPEG Compression Engine : %s", message);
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
