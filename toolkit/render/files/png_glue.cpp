/*
 * Turns libpng's error callback into a toolkit error code. pngError records the error and jumps to
 * the latest setjmp on the write structure, so each wrapper sets its own jump point before calling
 * the library.
 */
#include "render/files/png_glue.h"

#include <csetjmp>
#include <cstring>

#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  // The message is used before the jump, since libpng must not get control back from an error
  // handler.
  trvTrace("libpng: %s", message);
  trvSetError(kErrWriteFailed, "PNG engine failed");
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) { trvTrace("libpng warning: %s", message); }

}  // namespace

png_structp pngGlueCreateWrite() {
  return png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
}

int pngGlueWriteRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return kErrWriteFailed;
  png_write_row(png, row);
  return 0;
}

int pngGlueWriteEnd(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return kErrWriteFailed;
  png_write_end(png, info);
  return 0;
}

png_text pngGlueText(const char* key, const char* text) {
  png_text chunk;
  // Zeroing also clears the international text fields, which a plain tEXt chunk leaves unused.
  std::memset(&chunk, 0, sizeof chunk);
  chunk.compression = PNG_TEXT_COMPRESSION_NONE;
  chunk.key = const_cast<char*>(key);
  chunk.text = const_cast<char*>(text ? text : "");
  chunk.text_length = std::strlen(chunk.text);
  return chunk;
}
