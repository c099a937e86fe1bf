#pragma once
// Glyph outline tests: an outline over a chain of its own, its control box
// and its elements made absolute, and font programs loaded from files.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "core/base/chain.h"
#include "core/objects/object.h"
#include "fonts/outline/glyph_outline.h"
#include "support/tt_load_helpers.h"

namespace folvo::test {

// A glyph outline whose chain the scope owns; reset between glyphs.
class OutlineScope {
 public:
  OutlineScope() : chain_(trvChainCreate(4096)) { outline_.chain = chain_; }
  ~OutlineScope() { trvChainFree(chain_); }
  OutlineScope(const OutlineScope&) = delete;
  OutlineScope& operator=(const OutlineScope&) = delete;
  GlyphOutline* get() { return &outline_; }
  GlyphOutline* fresh() {
    fpGlyphPathReset(&outline_);
    const auto chain = outline_.chain;
    outline_ = {};
    outline_.chain = chain;
    return &outline_;
  }

 private:
  TRVChain* chain_;
  GlyphOutline outline_ = {};
};

// One element with its values made absolute (curves' control points too).
struct AbsoluteOp {
  int code;
  std::vector<float> points;
};
std::vector<AbsoluteOp> absoluteOps(const GlyphOutline* outline);

// The outline's control box as text "[x0 y0 x1 y1]" (rounded), or "empty".
std::string boxText(const GlyphOutline* outline);

// A Type 1 program file (PFA or PFB text) parsed into a raw font of the
// test's document; null with the parse's error.
RawFont* loadType1File(FPDoc* doc, const std::string& bytes);

// A dictionary walk's callback: adds each key to the std::vector<std::string> at `names`.
inline int collectKey(const char* key, FPObj*, void* names) {
  static_cast<std::vector<std::string>*>(names)->push_back(key);
  return 0;
}

struct FaceFree {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceFree>;

// A FreeType face over bytes the caller keeps; null when FreeType refuses.
FacePtr openFace(FT_Library library, const std::string& bytes);

}  // namespace folvo::test
