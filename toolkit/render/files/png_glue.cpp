#include "render/files/png_glue.h"

#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  trvTrace("libpng: %s", message);
  trvSetError(kErrWriteFailed, "PNG engine failed");
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) { trvTrace("libpng warning: %s", message); }

}  // namespace

png_structp pngGlueCreateWrite() {
  return png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
}
