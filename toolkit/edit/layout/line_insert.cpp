// Characters put into lines: a node stored at a position and linked into
// the display list beside its neighbours, and a typed character made from
// the character before it so that font, size and colours continue.
#include <cmath>

#include "core/base/error_status.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/object_make.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_copy.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_props.h"
#include "doc/fonts/font_find_char.h"
#include "doc/model/document_access.h"
#include "doc/page/page_state.h"
#include "edit/layout/char_fonts.h"
#include "edit/layout/char_fonts_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_record.h"

namespace {

constexpr uint8_t kEditedChar = 0x10;
constexpr uint8_t kInvisibleMode = 3;

bool isControlFont(const FPFont* font) { return font && (font->kind & kFontControl); }
bool isControlCode(int ch) { return ch == kTLParaMark || ch == kTLParaEnd || ch == kTLForcedBreak || ch == kTLSoftSpace; }
bool isParaEndCode(int ch) { return ch == kTLParaEnd || ch == kTLParaMark; }

// The first character of a line after `line` with characters on the same
// page, or the last one of a line before it.
VisObj* nextLineFirst(const TLine* line) {
  for (TLine* l = line->next; l; l = l->next)
    if (l->count > 0) return l->page == line->page ? l->nodes[0] : nullptr;
  return nullptr;
}

VisObj* prevLineLast(const TLine* line) {
  for (TLine* l = line->prev; l; l = l->prev)
    if (l->count > 0) return l->page == line->page ? l->nodes[l->count - 1] : nullptr;
  return nullptr;
}

// Where a node at index 0 of a line that was empty goes in the display list.
void linkIntoEmptyLine(TLine* line, VisObj* node) {
  FPPage* page = line->page;
  if (VisObj* after = nextLineFirst(line)) {
    fpPageInsertVisAfter(page, after->prev, node);
  } else if (VisObj* before = prevLineLast(line)) {
    fpPageInsertVisAfter(page, before, node);
  } else {
    VisObj* anchor = line->galley ? line->galley->anchor : nullptr;
    fpPageInsertVisAfter(page, anchor && fpPageHasVis(page, anchor) ? anchor : page->tail, node);
  }
}

void linkIntoList(TLine* line, int32_t index, VisObj* node) {
  FPPage* page = line->page;
  if (tlTextLinked(node)) return;
  if (index > 0) {
    fpPageInsertVisAfter(page, line->nodes[index - 1], node);
  } else if (line->count == 1) {
    linkIntoEmptyLine(line, node);
  } else {
    VisObj* old = line->nodes[1];
    fpPageInsertVisAfter(page, old->prev ? old->prev : nullptr, node);
    if (!node->prev) fpPageInsertVisBefore(page, nullptr, node, old);
  }
}

}  // namespace

int fpTLInsertNodeAt(TLine* line, int32_t index, VisObj* node) {
  if (int rc = tlLineInsertNode(line, index, node)) return rc;
  if (index > 0) {
    const FPMatrix m = tlPenEnd(line->nodes[index - 1]);
    fpVisText(node)->textMatrix.e = m.e;
    fpVisText(node)->textMatrix.f = m.f;
  }
  linkIntoList(line, index, node);
  // Everything after the node moves along: the line reads right until the
  // re-flow lays it out again.
  fpTLPlaceFrom(line, index, fpVisText(node)->textMatrix);
  fpTLLineUpdateBox(line);
  line->modified = line->changed = 1;
  // A soft space or control character writes nothing: its form stays.
  if (!fpTLWritesNothing(node)) markFormsModified(node);
  fpPageSetModified(line->page);
  return 0;
}

void fpTLSetCharSize(VisObj* node, float size) {
  VisText* text = fpVisText(node);
  const float old = text->textHeight;
  float ratio = 0, stored = size;
  if (fpVisGetIntProperty(node, "SuperScript") != 0) {
    stored = size * 0.625f;
    ratio = old == 0 ? stored : size / (old * 1.6f);
    text->baselineShift *= ratio;
  } else {
    ratio = old == 0 ? size : size / old;
  }
  text->charSpacing *= ratio;
  text->wordSpacing *= ratio;
  text->sourceCharSpacing *= ratio;
  text->sourceWordSpacing *= ratio;
  text->textHeight = std::round(stored * 100) / 100;
  text->fontSize = std::round(ratio * text->fontSize * 100) / 100;
  FPMatrix& m = text->textMatrix;
  m.a *= ratio;
  m.b *= ratio;
  m.c *= ratio;
  m.d *= ratio;
}

namespace {

// The code of `ch` in the font; -1 maps to ch itself.
int codeIn(FPFont* font, int ch) {
  const int code = fpTLMapUnicode(font, ch);
  trvClearError();
  return code < 0 ? ch : code;
}


// The code and font of the copy (step 1 of the copy): a control font
// borrows the paragraph style's font, an ordinary one that cannot show the
// character the document's edit font. Error 26 when an ordinary character
// has no font that shows it: a wrong glyph is never drawn.
int pickCode(TLine* line, int ch, FPFont** font, int* code) {
  if (ch == kTLSoftSpace || ch < 32) {
    *code = ch;
    return 0;
  }
  if (isControlFont(*font)) {
    FPFont* style = styleGetFont(fpTLGetParaDict(line, nullptr));
    *code = style ? codeIn(style, ch) : ch;
    return 0;
  }
  if (tlFontShows(*font, ch)) {
    *code = codeIn(*font, ch);
    return 0;
  }
  FPFont* edit = fpDocGetEditFont(line->page->doc);
  trvClearError();
  if (!edit || !tlFontShows(edit, ch)) return trvSetError(kErrNotAvailable, "No such character in font");
  *font = edit;
  *code = codeIn(edit, ch);
  return 0;
}

}  // namespace

VisObj* fpTLNewCharFromTemplate(TLine* line, VisObj* templ, int ch, FPFont* font) {
  FPPage* page = line->page;
  FPDoc* doc = page->doc;
  VisText* from = fpVisText(templ);
  if (!font) font = from->font;
  int code = -1;
  if (ch == -1) {
    code = static_cast<int>(from->glyphs->entries[0].code);
  } else if (pickCode(line, ch, &font, &code)) {
    return nullptr;
  }
  VisObj* node = fpVisCopy(page, page->chain, templ);
  if (!node) return nullptr;
  node->prev = node->next = nullptr;
  if (ch == -1 && doc->caretNode == templ) doc->caretNode = node;
  VisText* t = fpVisText(node);
  t->font = font;
  if ((t->renderMode & 0x0F) == kInvisibleMode) t->renderMode = 0;
  node->excluded &= static_cast<uint8_t>(~kVisExcluded);
  if (ch != -1) t->sourceWordSpacing = 0;
  if (ch >= 0 && ch < 32) {
    t->font = doc->controlFont;
    node->tag = {};
    if (isParaEndCode(ch)) {
      FPDict* own = paraDictClone(fpTLGetParaDict(line, nullptr));
      if (own) node->tag = fpObjMakeDict(own);
    }
    t->fill = fpColourMakeRGB(0, 0, 0);
    t->baselineShift = 0;
  } else {
    if (node->tag.type == kObjDict) node->tag = {};
    if (!isControlCode(code) && isControlFont(t->font)) {
      t->font = styleGetFont(templ->tag.type == kObjDict ? templ->tag.v.dict : nullptr);
      if (!t->font) t->font = font;
      t->fill = fpColourMakeRGB(0, 0, 0);
    } else if (isControlFont(from->font) && !isControlFont(t->font) && fpFontCodeToUnicode(from->font, static_cast<int>(from->glyphs->entries[0].code)) != 32) {
      t->fill = fpColourMakeRGB(0, 0, 0);
    }
    t->renderMode |= kEditedChar;
  }
  FPCharEntry entry = {};
  entry.code = static_cast<uint32_t>(code & 0xFFFF);
  if (!(t->glyphs = fpCharStringDup(page->chain, &entry, 1))) return nullptr;
  return node;
}
