// Glyph outlines of text nodes as path nodes.
#include "doc/content/text_glyph_path.h"

#include <cstring>

#include "core/base/chain.h"
#include "doc/content/text_node.h"
#include "fonts/outline/glyph_build.h"
#include "doc/content/unifont_glyph.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_record.h"

namespace {

// Only the low four bits count, so 0x12 paints as mode 2.
int16_t paintCodeOf(uint8_t renderMode) {
  switch (renderMode & 0x0F) {
    case 1: case 5: return kPaintStroke;
    case 2: case 6: return kPaintFillStroke;
    case 7: return kPaintClip;
    default: return kPaintFill;
  }
}

// The fallback font holds its glyphs by character: a CID-keyed font's code
// is looked up by its Unicode value, where the font gives one.
int fallbackCharacter(FPFont* font, int code) {
  if (!font || !(font->kind & kFontCIDKeyed)) return code;
  const int unicode = fpFontCodeToUnicode(font, code);
  // A value of 0 or below counts as no mapping and leaves the code as it was.
  return unicode > 0 ? unicode : code;
}

}  // namespace

VisObj* fpGlyphPathToVisObj(const VisObj* textNode, GlyphOutline* outline) {
  if (!outline->first) return nullptr;
  auto* path = static_cast<VisPath*>(trvChainAllocr(outline->chain, sizeof(VisPath)));
  if (!path) return nullptr;
  // Fields not set below, such as the path's matrix, stay zero.
  std::memset(path, 0, sizeof(VisPath));
  const VisText* text = fpVisText(textNode);
  path->obj.kind = kVisPath;
  // The elements are shared, not copied: a change to the node's segments changes the outline's
  // too, and the node comes from the outline's own chain.
  path->segments = outline->first;
  path->paintCode = paintCodeOf(text->renderMode);
  path->fill = text->fill;
  path->stroke = text->stroke;
  path->lineWidth = text->lineWidth;
  path->flatness = 1.0f;
  path->lineJoin = text->lineJoin;
  path->lineCap = text->lineCap;
  path->miterLimit = text->miterLimit;
  return &path->obj;
}

VisObj* fpGlyphPathBuild(FPDoc* doc, const VisObj* textNode, RawFont* raw, GlyphOutline* outline, int code,
                         int column) {
  // Cleared first, so that a return with null leaves no node of an earlier glyph in the outline.
  outline->pathNode = nullptr;
  if (!raw || raw->kind == kRawFontType3) return nullptr;
  // The fallback font bypasses fpGlyphOutlineBuild and is asked by character: a CID-keyed code 5
  // whose Unicode value is 65 fetches the glyph for 65.
  if (raw->kind == kRawFontUniFont)
    return outline->pathNode = fpFontUniFontGlyph(outline, fallbackCharacter(fpTextGetFont(textNode), code));
  if (fpGlyphOutlineBuild(doc, fpTextGetFont(textNode), raw, outline, code, column) != 0) return nullptr;
  return outline->pathNode = fpGlyphPathToVisObj(textNode, outline);
}
