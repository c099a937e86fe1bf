#include "render/context/render_engine.h"

#include "core/base/engine_parts.h"
#include "doc/model/doc_engine.h"
#include "render/files/tiff_glue.h"
#include "render/glyph/glyph_cache.h"

namespace {

int renderEngineStart() {
  tiffGlueInstallHandlers();
  return 0;
}

const FPEnginePart kRenderPart = {.start = renderEngineStart, .freeDocument = renderFreeDocCache};

}  // namespace

int fpRenderAddEngineParts() {
  if (int rc = fpDocAddEngineParts()) return rc;
  return fpEngineAddPart(&kRenderPart);
}
