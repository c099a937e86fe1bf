// The renderer's records kept on a document: made on first need, freed by
// the document's close through the rendering library's engine part.
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "render/glyph/glyph_cache.h"

FontLookup* renderDocFontLookup(FPDoc* doc) {
  return doc && doc->renderCache ? doc->renderCache->fontLookup : nullptr;
}

int renderSetFontLookup(FPDoc* doc, RendStruct* context, FontLookup* lookup) {
  if (doc && !doc->renderCache) {
    auto* cache = static_cast<RenderCache*>(trvMalloc(sizeof(RenderCache), "RenderCache"));
    if (!cache) return trvGetError();
    *cache = RenderCache{};
    doc->renderCache = cache;
  }
  if (doc) doc->renderCache->fontLookup = lookup;
  context->fontLookup = lookup;
  return 0;
}

void renderFreeDocCache(FPDoc* doc) {
  if (!doc->renderCache) return;
  glyphCacheFree(doc->renderCache->fontLookup);
  std::free(doc->renderCache);
  doc->renderCache = nullptr;
}
