/*
 * Makes single character nodes and sets how a line ends. fpTLNewChar gives back a node that is
 * placed but in no line or display list; the caller has to insert it. fpTLSetLineEnd changes an
 * existing break in place where it can, and otherwise leaves the insertion to fpTLInsertChar.
 */
#include "core/base/error_status.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/object_make.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_record.h"

namespace {

constexpr uint8_t kEditedChar = 0x10;

bool isParaEndCode(int ch) { return ch == kTLParaEnd || ch == kTLParaMark; }

}  // namespace

VisObj* fpTLNewChar(FPPage* page, int ch, FPDict* dict, FPFont* font, float size, float x, float y) {
  const bool control = ch < 32 || !font || (font->kind & kFontControl);
  // Stays the Unicode value when the font has no code for it.
  int code = ch;
  if (!control) {
    const int mapped = fpFontUnicodeToCode(font, ch);
    if (mapped >= 0) code = mapped;
  }
  VisObj* node = fpVisAlloc(page->chain, kVisText);
  if (!node) return nullptr;
  VisText* text = fpVisText(node);
  text->font = control ? page->doc->controlFont : font;
  text->textHeight = text->fontSize = size;
  text->textMatrix = {size, 0, 0, size, x, y};
  text->fill = fpColourMakeRGB(0, 0, 0);
  if (control && isParaEndCode(ch) && dict) {
    // Each paragraph end owns its dictionary, so a later change to one paragraph leaves the other
    // alone.
    FPDict* own = paraDictClone(dict);
    if (!own) return nullptr;
    node->tag = fpObjMakeDict(own);
  }
  if (!control) text->renderMode = kEditedChar;
  text->stroke = text->fill;
  FPCharEntry entry = {};
  entry.code = static_cast<uint32_t>(code & 0xFFFF);
  if (!(text->glyphs = fpCharStringDup(page->chain, &entry, 1))) return nullptr;
  FPMatrix m = text->textMatrix;
  fpTextPlaceGlyphs(node, &m);
  return node;
}

// Replacing in place keeps the node and its position, so nothing needs placing again.
int fpTLSetLineEnd(TLine* line, int code) {
  const int last = line->count > 0 ? fpTLControlCode(line->nodes[line->count - 1]) : -1;
  const bool endsWithBreak = last == kTLParaEnd || last == kTLParaMark || last == kTLForcedBreak;
  FPDict* dict = fpTLGetParaDict(line, nullptr);
  if (isParaEndCode(code) && endsWithBreak) {
    VisObj* end = line->nodes[line->count - 1];
    fpVisText(end)->glyphs->entries[0].code = static_cast<uint32_t>(code);
    if (code == kTLParaEnd && dict) {
      FPDict* own = paraDictClone(dict);
      if (!own) return trvGetError();
      end->tag = fpObjMakeDict(own);
    }
    line->modified = line->changed = 1;
    return 0;
  }
  // A forced break goes before an existing end: with 6 characters, the last a paragraph end, it
  // lands at index 5.
  const int32_t at = endsWithBreak ? line->count - 1 : line->count;
  return fpTLInsertChar(line, at, code, nullptr, 0);
}
