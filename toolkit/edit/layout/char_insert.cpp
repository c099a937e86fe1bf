// Typing one character into a line: made from the character before it (or
// the last ordinary one of the earlier lines), in a font that can show it.
#include <cmath>

#include "core/base/error_status.h"
#include "doc/fonts/font_find_char.h"
#include "edit/layout/char_fonts_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/font/font_record.h"

namespace {

bool isControlFont(const FPFont* font) { return !font || (font->kind & kFontControl); }
bool isBreakCode(int ch) { return ch == kTLParaEnd || ch == kTLForcedBreak; }
bool isControlCode(int ch) { return ch == kTLParaMark || isBreakCode(ch) || ch == kTLSoftSpace; }

// The last character in an ordinary font on the lines before `line`.
VisObj* lastOrdinaryBefore(TLine* line) {
  for (TLine* l = line->prev; l; l = l->prev)
    for (int32_t i = l->count - 1; i >= 0; --i)
      if (!fpTLIsControlChar(l->nodes[i])) return l->nodes[i];
  return nullptr;
}

VisObj* templateAt(TLine* line, int32_t index) {
  if (index > 0) {
    TLine* at = nullptr;
    int32_t i = 0;
    if (fpTLPrevCharPos(&at, &i, line, index)) return at->nodes[i];
    return line->nodes[0];
  }
  if (VisObj* before = lastOrdinaryBefore(line)) return before;
  return line->count > 0 ? line->nodes[0] : nullptr;
}


// The font the character asks for: the given one, else the one the
// template asks for; in place of a control font (or none), the font a
// character typed at the position asks for.
FPFont* askedFont(TLine* line, int32_t index, VisObj* templ, FPFont* font) {
  if (!font && templ) font = fpTLAskedFont(templ);
  if (isControlFont(font))
    if (FPFont* at = fpTLGetTypingFontAtPos(line, index, nullptr)) font = at;
  return font;
}

// The font the character is drawn in (step 3): the asked font, another of
// its family where that cannot show it; a blank the font cannot show
// becomes a soft space.
FPFont* fontFor(TLine* line, int* ch, FPFont* font) {
  if (isControlCode(*ch) || tlFontShows(font, *ch)) return font;
  // A blank the font cannot show is its soft space: no other font is needed
  // to show nothing.
  if (*ch == 32) {
    *ch = kTLSoftSpace;
    return font;
  }
  FPFont* other = font ? fpFontFindForChar(line->page->doc, font, *ch) : nullptr;
  trvClearError();
  return other ? other : font;
}

// A letter drawn in another font than the one asked for stands in for it:
// the next letter typed after it asks for that font again.
void noteStandIn(VisObj* node, FPFont* asked) {
  VisText* text = fpVisText(node);
  const bool standsIn = asked && !isControlFont(asked) && !fpTLIsControlChar(node) && text->font != asked;
  text->standsInFor = standsIn ? asked : nullptr;
}

// A character for a story that has none to copy: made from scratch in the
// paragraph's font.
VisObj* charFromScratch(TLine* line, int ch, FPFont* font, float size) {
  float styleSize = 0;
  FPFont* at = font ? font : fpTLGetFontAtPos(line, 0, nullptr, &styleSize);
  if (std::fabs(size) < 0.0001f) size = styleSize > 0 ? styleSize : (line->size > 0 ? line->size : 10);
  return fpTLNewChar(line->page, ch, fpTLGetParaDict(line, nullptr), at, size, line->originX, line->originY);
}

// A typed blank is a word break of its own, whatever the font holds: none
// of the gap or spacing of the character it was copied from goes with it,
// so it is as wide as the font's blank (a quarter em without one).
void typedBlank(VisText* t) {
  t->charSpacing = t->wordSpacing = 0;
  t->sourceCharSpacing = t->sourceWordSpacing = 0;
  t->textFlags &= static_cast<uint8_t>(~kTextHoldsGap);
}

}  // namespace

int fpTLInsertChar(TLine* line, int32_t index, int ch, FPFont* font, float size) {
  if (!line || index < 0) return 0;
  if (index > line->count) index = line->count;
  if (index == 0 && isBreakCode(ch) && line->prev && !fpTLLineEndsWithBreak(line->prev))
    return fpTLSetLineEnd(line->prev, ch);
  VisObj* templ = templateAt(line, index);
  FPFont* asked = isControlCode(ch) ? font : askedFont(line, index, templ, font);
  font = fontFor(line, &ch, asked);
  VisObj* node = templ ? fpTLNewCharFromTemplate(line, templ, ch, font) : charFromScratch(line, ch, font, size);
  if (!node) return trvGetError();
  noteStandIn(node, asked);
  VisText* t = fpVisText(node);
  if (ch == 32 || ch == kTLSoftSpace) typedBlank(t);
  t->textMatrix.f = line->originY;
  if (index == 0) t->textMatrix.e = line->originX;
  if (ch == kTLParaEnd && line->next) line->next->changed = 1;
  if (templ && std::fabs(size) >= 0.0001f) fpTLSetCharSize(node, size);
  if (int rc = fpTLInsertNodeAt(line, index, node)) return rc;
  if (fpDocTextUndoOn(line->page->doc)) return fpTLRecordCharPos(kTLUndoInsert, line, index, node);
  return 0;
}
