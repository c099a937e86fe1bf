// The fonts library's share of the engine's start and stop.
#include "core/engine_parts.h"
#include "core/error_status.h"
#include "fonts/ft_glue.h"
#include "fonts/unifont.h"

namespace {
FT_Library gLibrary = nullptr;
}  // namespace

FT_Library fpFTLibrary() { return gLibrary; }

int fpFontEngineStart() {
  gLibrary = fpFTInit();
  return gLibrary ? 0 : trvGetError();
}

// The fallback font belongs to the engine, not to the document that opened
// it: other open documents may still draw with it.
void fpFontEngineStop() {
  fpFontFreeUniFont();
  fpFTDone(gLibrary);
  gLibrary = nullptr;
}
