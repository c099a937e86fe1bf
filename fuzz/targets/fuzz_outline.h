#pragma once
// A glyph outline whose chain the fuzz target owns, cleared between glyphs.
#include "core/base/chain.h"
#include "fonts/outline/glyph_outline.h"

namespace folvo::fuzz {

struct OutlineScope {
  OutlineScope() { outline.chain = trvChainCreate(4096); }
  ~OutlineScope() { trvChainFree(outline.chain); }
  OutlineScope(const OutlineScope&) = delete;
  OutlineScope& operator=(const OutlineScope&) = delete;
  GlyphOutline* fresh() {
    fpGlyphPathReset(&outline);
    return &outline;
  }
  GlyphOutline outline = {};
};

}  // namespace folvo::fuzz
