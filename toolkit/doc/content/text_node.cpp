#include "doc/content/text_node.h"

#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "core/geometry/path_op.h"
#include "fonts/encoding/font_unicode.h"

namespace {

int modeOf(const VisObj* node) { return fpVisText(node)->renderMode & kTextModeMask; }

}  // namespace

int fpTextIsFilled(const VisObj* node) {
  int mode = modeOf(node);
  return mode == 0 || mode == 2 || mode == 4 || mode == 6;
}

int fpTextIsStroked(const VisObj* node) {
  int mode = modeOf(node);
  return mode == 1 || mode == 2 || mode == 5 || mode == 6;
}

int fpTextIsInvisible(const VisObj* node) { return fpVisText(node)->textFlags & kTextInvisible; }

int fpTextBBoxIsUnset(const FPCharEntry* entry) {
  return entry->x0 == kUnplacedX0 && entry->y0 == kUnplacedY0 && entry->x1 == kUnplacedX1 &&
         entry->y1 == kUnplacedY1;
}

FPCharEntry* fpTextMarkUnplaced(FPCharEntry* entry) {
  entry->x0 = kUnplacedX0;
  entry->y0 = kUnplacedY0;
  entry->x1 = kUnplacedX1;
  entry->y1 = kUnplacedY1;
  return entry;
}

FPColour* fpTextGetPaintColour(VisObj* node) {
  VisText* text = fpVisText(node);
  return fpTextIsFilled(node) ? &text->fill : &text->stroke;
}

FPFont* fpTextGetFont(const VisObj* node) { return fpVisText(node)->font; }

float fpTextGetLineWidth(const VisObj* node) { return fpVisText(node)->lineWidth; }

FPCharString* fpTextCopyChars(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  if (!glyphs) return nullptr;
  int32_t placed = 0;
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

int fpTextModeToPaintCode(int mode) {
  switch (mode) {
    case 1:
    case 5: return kPaintStroke;
    case 2:
    case 6: return kPaintFillStroke;
    case 7: return kPaintClip;
    default: return kPaintFill;
  }
}
