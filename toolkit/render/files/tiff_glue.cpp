/*
 * Routes libtiff's messages into two buffers and the trace, and ties libtiff handles to C streams
 * that are already open. The buffers are shared by the whole process, so clear them before an
 * operation whose message matters.
 */
#include "render/files/tiff_glue.h"

#include <unistd.h>

#include <cstdarg>

#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

char gLastError[512];
char gFirstError[512];

void tiffError(const char* module, const char* format, va_list args) {
  int used = std::snprintf(gLastError, sizeof gLastError, "%s: ", module ? module : "libtiff");
  // A module prefix that fills the buffer is dropped, leaving room for the message itself.
  if (used < 0 || used >= static_cast<int>(sizeof gLastError)) used = 0;
  std::vsnprintf(gLastError + used, sizeof gLastError - static_cast<std::size_t>(used), format, args);
  // Later errors often follow from the first, so that one is kept until tiffGlueClearError.
  if (!gFirstError[0]) std::snprintf(gFirstError, sizeof gFirstError, "%s", gLastError);
  trvTrace("libtiff error: %s", gLastError);
}

void tiffWarning(const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  trvTrace("libtiff warning: %s: %s", module ? module : "", text);
}

}  // namespace

void tiffGlueInstallHandlers() {
  TIFFSetErrorHandler(tiffError);
  TIFFSetWarningHandler(tiffWarning);
}

const char* tiffGlueLastError() { return gLastError; }

const char* tiffGlueFirstError() { return gFirstError; }

void tiffGlueClearError() {
  gLastError[0] = '\0';
  gFirstError[0] = '\0';
}

TIFF* tiffGlueOpenWrite(FILE* file, const char* name, const char* failure) {
  int fd = file ? dup(fileno(file)) : -1;
  TIFF* tiff = fd >= 0 ? TIFFFdOpen(fd, name, "w") : nullptr;
  if (!tiff) {
    // TIFFFdOpen leaves the descriptor to its caller when it fails.
    if (fd >= 0) close(fd);
    trvSetError(kErrCreateFailed, "%s", failure);
  }
  return tiff;
}

void tiffGlueDiscard(TIFF* tiff) {
  if (!tiff) return;
  // TIFFCleanup frees the handle but does not close its descriptor, so the number is fetched
  // first.
  int fd = TIFFFileno(tiff);
  TIFFCleanup(tiff);
  if (fd >= 0) close(fd);
}
