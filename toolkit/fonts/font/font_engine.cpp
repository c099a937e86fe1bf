// The fonts library's share of the engine's start and stop.
#include "core/base/engine_parts.h"
#include "core/base/error_status.h"
#include "fonts/list/system_fonts.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/raster/unifont.h"

namespace {
FT_Library gLibrary = nullptr;
}  // namespace

FT_Library fpFTLibrary() { return gLibrary; }

int fpFontEngineStart() {
  gLibrary = fpFTInit();
  return gLibrary ? 0 : trvGetError();
}

// The fallback font and the installed-font list belong to the engine, not
// to the document that opened them: other open documents may still use them.
void fpFontEngineStop() {
  fpFontFreeUniFont();
  fpSystemFontListFree();
  fpFTDone(gLibrary);
  gLibrary = nullptr;
}
