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

int fpTLInsertChar(TLine* line, int32_t index, VisObj* node) {
  if (int rc = tlLineInsertNode(line, index, node)) return rc;
  FPPage* page = line->page;
  if (index > 0) {
    VisObj* before = line->nodes[index - 1];
    FPMatrix m = fpVisText(before)->textMatrix;
    fpTextPlaceGlyphs(before, &m);
    fpVisText(node)->textMatrix.e = m.e;
    fpVisText(node)->textMatrix.f = m.f;
    if (!fpPageHasVis(page, node)) fpPageInsertVisAfter(page, before, node);
  } else if (!fpPageHasVis(page, node)) {
    VisObj* after = line->count > 1 ? line->nodes[1] : nullptr;
    fpPageInsertVisAfter(page, after && after->prev ? after->prev : page->tail, node);
  }
  fpTLPlaceFrom(line, index, fpVisText(node)->textMatrix);
  line->modified = line->changed = 1;
  fpPageSetModified(page);
  return 0;
}

void fpTLDeleteChar(TLine* line, int32_t index) {
  if (!line || index < 0 || index >= line->count) return;
  VisObj* node = line->nodes[index];
  tlLineRemoveNode(line, index);
  fpPageUnlinkVis(line->page, node);
  if (index < line->count) {
    FPMatrix m = index > 0 ? fpVisText(line->nodes[index - 1])->textMatrix : fpVisText(line->nodes[index])->textMatrix;
    if (index > 0) fpTextPlaceGlyphs(line->nodes[index - 1], &m);
    fpTLPlaceFrom(line, index, m);
  }
  line->modified = line->changed = 1;
  fpPageSetModified(line->page);
}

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
  const int32_t at = endsWithBreak ? line->count - 1 : line->count;
  float x = line->originX, y = line->originY;
  VisObj* node = fpTLNewChar(line->page, code, dict, nullptr, line->size > 0 ? line->size : 10, x, y);
  return node ? fpTLInsertChar(line, at, node) : trvGetError();
}
