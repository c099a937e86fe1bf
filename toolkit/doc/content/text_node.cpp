/*
 * Answers questions about how a text node paints, and copies its characters out as codes or
 * Unicode. The paint tests read only the low four bits of the render mode, and the colour
 * functions build on them, so they agree on what is filled or stroked. Unicode text takes two
 * steps: the font maps the codes to entries, then these are narrowed into a flat string. Entries
 * carrying the unplaced box are skipped by the compacting copy but kept by the whole one.
 */
#include "doc/content/text_node.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "core/geometry/path_op.h"
#include "doc/content/gstate.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_record.h"

namespace {

int modeOf(const VisObj* node) { return fpVisText(node)->renderMode & kTextModeMask; }

}  // namespace

int fpTextIsFilled(const VisObj* node) {
  // Modes 2 and 6 pass this test and the stroke test; 3 and 7 pass neither.
  int mode = modeOf(node);
  return mode == 0 || mode == 2 || mode == 4 || mode == 6;
}

int fpTextIsStroked(const VisObj* node) {
  int mode = modeOf(node);
  return mode == 1 || mode == 2 || mode == 5 || mode == 6;
}

// Reads the flag alone: render mode 3 does not set it here.
int fpTextIsInvisible(const VisObj* node) { return fpVisText(node)->textFlags & kTextInvisible; }

FPCharEntry* glyphSetUnset(FPCharEntry* entry) {
  // All four values are needed, since fpTextBBoxIsUnset compares each one exactly.
  entry->x0 = kUnplacedX0;
  entry->y0 = kUnplacedY0;
  entry->x1 = kUnplacedX1;
  entry->y1 = kUnplacedY1;
  return entry;
}

FPColour* fpTextGetPaintColour(VisObj* node) {
  VisText* text = fpVisText(node);
  // Modes 3 and 7 do not fill, so they also get the stroke record.
  return fpTextIsFilled(node) ? &text->fill : &text->stroke;
}

void fpTextGetColours(const VisObj* node, FPColour* fill, FPColour* stroke) {
  if (fill) *fill = fpVisText(node)->fill;
  if (stroke) *stroke = fpVisText(node)->stroke;
}

namespace {

bool isPatterned(const FPColour& colour) { return colour.space == kSpacePattern || colour.space == kSpaceShade; }

}  // namespace

int fpTextUsesPatternColour(const VisObj* node) {
  const VisText* text = fpVisText(node);
  // A pattern counts only where it is painted: a patterned stroke colour under mode 0 gives 0.
  return (fpTextIsFilled(node) && isPatterned(text->fill)) || (fpTextIsStroked(node) && isPatterned(text->stroke));
}

int fpTextUsesUnicodeMap(const VisObj* node) {
  const FPFont* font = fpVisText(node)->font;
  return font && ((font->kind & kFontControl) || font->toUnicode || font->ucs2);
}

FPFont* fpTextGetFont(const VisObj* node) { return fpVisText(node)->font; }

float fpTextGetFontSize(const VisObj* node) { return fpVisText(node)->textHeight; }

float fpTextGetLineWidth(const VisObj* node) { return fpVisText(node)->lineWidth; }

float fpTextGetMiterLimit(const VisObj* node) { return fpMiterLimitOrDefault(fpVisText(node)->miterLimit); }

FPCharString* fpTextCompactCodes(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  if (!glyphs) return nullptr;
  int32_t placed = 0;
  // Counts first to size the copy; the loop below must use the same test, or it would write past
  // the entries allocated.
  for (int32_t i = 0; i < glyphs->count; ++i) placed += !fpTextBBoxIsUnset(&glyphs->entries[i]);
  FPCharString* copy = fpCharStringAlloc(nullptr, placed);
  if (!copy) return nullptr;
  int32_t at = 0;
  for (int32_t i = 0; i < glyphs->count; ++i) {
    if (!fpTextBBoxIsUnset(&glyphs->entries[i])) copy->entries[at++] = glyphs->entries[i];
  }
  return copy;
}

FPCharString* fpTextGetCodeString(const VisObj* node) {
  return fpCharStringChainCopy(fpVisText(node)->glyphs, nullptr);
}

FPCharString* fpTextGetUnicodeString(const VisObj* node, int splitLigatures) {
  const VisText* text = fpVisText(node);
  if (!text->glyphs || !text->font) return nullptr;
  return fpFontCodesToUnicode(text->font, text->glyphs, splitLigatures);
}

int fpTextGetUnicodeEntries(const VisObj* node, int splitLigatures, std::vector<FPCharEntry>* out) {
  const VisText* text = fpVisText(node);
  return fpFontCodesToUnicodeInto(text->font, text->glyphs, splitLigatures, out);
}

char16_t* fpTextGetUnicodeText(const VisObj* node) {
  FPCharString* unicode = fpTextGetUnicodeString(node, 0);
  if (!unicode) return nullptr;
  const auto count = static_cast<std::size_t>(unicode->count);
  auto* text = static_cast<char16_t*>(trvMalloc((count + 1) * sizeof(char16_t), "fpTextGetUnicodeText"));
  if (text) {
    for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(unicode->entries[i].code);
    text[count] = 0;
  }
  // Freed even when the text allocation failed, so a null return leaks nothing.
  std::free(unicode);
  return text;
}

void fpTextBlankFirstGlyph(VisObj* node) {
  FPCharString* glyphs = fpVisText(node)->glyphs;
  // A lone glyph stays as it is. Otherwise the count is unchanged, so later entries keep their
  // indexes.
  if (!glyphs || glyphs->count < 2) return;
  glyphs->entries[0].code = kDeletedCharCode;
  glyphSetUnset(&glyphs->entries[0]);
}

int fpTextModeToPaintCode(int mode) {
  // Expects a masked mode: 0x11 would fall to the default and fill, not stroke. Mode 3 also gives
  // fill, so callers must test for invisible text themselves.
  switch (mode) {
    case 1:
    case 5: return kPaintStroke;
    case 2:
    case 6: return kPaintFillStroke;
    case 7: return kPaintClip;
    default: return kPaintFill;
  }
}
