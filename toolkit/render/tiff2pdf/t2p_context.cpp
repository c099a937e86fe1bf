/*
 * Creates and frees the conversion context and passes messages to libtiff's error and warning
 * handlers. t2pError also sets the context's `error` flag, which t2p_convert_file reads to decide
 * whether the output is kept; t2pWarning leaves it alone. Messages over 1023 characters are cut.
 */
#include <cstdarg>
#include <cstdio>
#include <new>

#include "render/tiff2pdf/t2p_internal.h"

namespace {
constexpr const char* kModule = "tiff2pdf";
}

T2P* t2p_init() {
  T2P* t2p = new (std::nothrow) T2P{};
  if (!t2p) {
    TIFFErrorExt(nullptr, kModule, "Can't allocate %u bytes of memory for t2p_init",
                 static_cast<unsigned>(sizeof(T2P)));
    return nullptr;
  }
  t2p->versionMinor = 1;
  t2p->defaultXres = 300;
  t2p->defaultYres = 300;
  t2p->objectCount = 3;
  return t2p;
}

void t2p_free(T2P* t2p) { delete t2p; }

namespace {

// libtiff's handlers get the message whole, under the module name.
void report(void (*handler)(thandle_t, const char*, const char*, ...), const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  // Passed as an argument, since a file name in the text may hold a percent sign.
  handler(nullptr, kModule, "%s", text);
}

}  // namespace

void t2pError(T2P* t2p, const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(TIFFErrorExt, format, args);
  va_end(args);
  t2p->error = true;
}

void t2pWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(TIFFWarningExt, format, args);
  va_end(args);
}
