#include "fonts/font/text_widths.h"

#include <cstring>

#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cmap.h"
#include "fonts/font/font_file.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/std_metrics.h"
#include "fonts/encoding/glyph_names.h"

namespace {

float builtInWidth(const FPFont* font, int code) {
  if (code < 0 || code > 255) return 0;
  const char* name = font->names[code];
  if (!name || std::strcmp(name, ".notdef") == 0 || !font->widths) return 0;
  return fpStdMetricsWidth(font->widths, fpGlyphIndex(name), code);
}

// The font's program is not loaded yet and would load as a Type 1 program
// (not one its font-file stream holds already, read for another font).
bool loadsAsType1(FPFont* font) {
  if (font->rawFont || !fpFontHasType1Program(font)) return false;
  FPStream* stream = fpFontDictFindFontFile(font->dict);
  return !stream || !fpStreamGetRawFont(stream);
}

// A simple font's codes are single bytes; only text the editor writes in a
// TrueType program reaches past 255, and its width is the advance of the
// glyph of the embedded program (a substitute's would not be the font's).
// A Type 1 program has no such widths: it is not loaded to say so.
float programWidth(FPFont* font, int code) {
  if (code <= 255 || loadsAsType1(font)) return 0;
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  if (!raw || raw->kind != kRawFontTrueType || !raw->tt.metrics) return 0;
  int glyph = fpFontCodeToGlyphId(font, raw, code);
  if (glyph < 0 || glyph >= raw->tt.glyphCount) return 0;
  return raw->tt.metrics[glyph].advance;
}

}  // namespace

float fpFontCharWidth(FPFont* font, int code) {
  if (!font) return 0;
  if (font->kind & kFontCIDKeyed) return static_cast<float>(fpFontCIDWidth(font, code));
  if (font->kind & kFontBuiltInMetrics) return builtInWidth(font, code);
  if (code >= font->firstChar && code <= font->lastChar) {
    int32_t index = code - font->firstChar;
    return font->widths && index < font->widthCount ? font->widths[index].width : 0;
  }
  return programWidth(font, code);
}

float fpFontGetCharWidthCached(FPFont* font, int code) {
  float width = fpFontCharWidth(font, code);
  if (font && code >= 0 && code < 256) font->widthCache[code] = width;
  return width;
}

float fpFontCharWidthOrDefault(FPFont* font, int code) {
  float width = fpFontGetCharWidthCached(font, code);
  // A width of 0 is the font's own word where its widths come from a table:
  // a CID font's W (which gives DW itself to CIDs it leaves out) sets marks
  // to 0, and the standard metrics give 0 to a code without a glyph there
  // (no glyph name, .notdef, a name the font lacks).
  if (!font || (font->kind & (kFontBuiltInMetrics | kFontCIDKeyed))) return width;
  return width == 0 ? font->defaultWidth : width;
}

int fpFontCodeTakesWordSpacing(const FPFont* font, int code) {
  if (code != 32) return 0;
  if (!font || !(font->kind & kFontCIDKeyed)) return 1;
  if (!font->encodingCMap) return !fpFontTwoByteCodesWithoutCMap(font);
  return cmapCodeLength(font->encodingCMap, 32) == 1;
}
