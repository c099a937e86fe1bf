// The font of a selection's characters: their text mapped into the new
// font's codes, a ligature split into one character per letter.
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/char_string_alloc.h"
#include "doc/content/vis_copy.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/format/format_internal.h"
#include "edit/format/select_format.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"

namespace {

constexpr int kBlank = 32;

int cannotShow() { return trvSetError(kErrNotAvailable, "No such character in font"); }

// The letters of a Latin ligature (U+FB00 to U+FB06), for a font that has
// no glyph for the ligature itself; null for another value.
const char16_t* ligatureLetters(char16_t u) {
  static const char16_t* const kLetters[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"\u017Ft", u"st"};
  return u >= 0xFB00 && u <= 0xFB06 ? kLetters[u - 0xFB00] : nullptr;
}

// Appends the code of `u` in the font (a ligature the font lacks as its
// letters); error 26 when the font cannot show it.
int appendCode(FPFont* font, char16_t u, std::vector<FPCharEntry>* out) {
  const int code = formatCodeInFont(font, u);
  if (code >= 0) {
    out->push_back({static_cast<uint32_t>(code), 0, 0, 0, 0});
    return 0;
  }
  if (const char16_t* letters = ligatureLetters(u)) {
    for (const char16_t* l = letters; *l; ++l)
      if (int rc = appendCode(font, *l, out)) return rc;
    return 0;
  }
  return u >= kBlank ? cannotShow() : 0;
}

// The character's text as codes of `font`; error 26 when one value
// cannot be shown.
int codesInFont(VisObj* node, FPFont* font, std::vector<FPCharEntry>* out) {
  const int old = formatFirstCode(node);
  if (old == kDeletedCharCode) {
    out->push_back({kDeletedCharCode, 0, 0, 0, 0});
    return 0;
  }
  std::unique_ptr<char16_t, decltype(&std::free)> text(fpFontCodeToUnicodeString(fpVisText(node)->font, old),
                                                        &std::free);
  if (!text) return trvGetError() ? trvGetError() : cannotShow();
  for (const char16_t* u = text.get(); *u; ++u)
    if (int rc = appendCode(font, *u, out)) return rc;
  return out->empty() ? cannotShow() : 0;
}

// Puts a copy of the character showing `entry` at (line, index).
int insertSplit(TLine* line, int32_t index, VisObj* node, const FPCharEntry& entry) {
  FPPage* page = line->page;
  VisObj* copy = fpVisCopy(page, page->chain, node);
  if (!copy) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "fpTLSelectSetFont");
  if (!(fpVisText(copy)->glyphs = fpCharStringDup(page->chain, &entry, 1))) return trvGetError();
  if (int rc = fpTLInsertNodeAt(line, index, copy)) return rc;
  if (page->doc->select && fpDocTextUndoOn(page->doc)) return fpTLRecordCharPos(kTLUndoInsert, line, index, copy);
  return 0;
}

}  // namespace

int fpTLCharSetFont(TLine* line, VisObj* node, FPFont* font) {
  VisText* text = fpVisText(node);
  if (!font || fpTLIsControlChar(node)) return 0;
  if (!text->font) return cannotShow();
  std::vector<FPCharEntry> codes;
  if (int rc = codesInFont(node, font, &codes)) return rc;
  const FontCodeUndo undo = {static_cast<uint16_t>(formatFirstCode(node)), text->font, text->standsInFor};
  if (int rc = formatRecord(line, node, &undo, sizeof undo, kUndoFontCode)) return rc;
  FPCharString* glyphs = fpCharStringDup(line->page->chain, codes.data(), 1);
  if (!glyphs) return trvGetError();
  // The font chosen is the character's own: it stands in for none.
  text->font = font;
  text->standsInFor = nullptr;
  text->glyphs = glyphs;
  fpPageSetModified(line->page);
  int32_t index = 0;
  TLine* at = fpTLFindNode(line, node, &index);
  for (std::size_t k = 1; at && k < codes.size(); ++k)
    if (int rc = insertSplit(at, index + static_cast<int32_t>(k), node, codes[k])) return rc;
  return 0;
}

int fpTLSelectSetFont(TLSelect* selection, FPFont* font) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (!font) return trvSetError(kErrInvalidArgument, "No font");
  if (int rc = formatPrepareUndo(selection)) return rc;
  struct Change {
    FPFont* font;
    bool leftOut;
  } change = {font, false};
  // The walk finds each character again, as a split inserts after it.
  const int rc = fpTLSelectForEachCharTo(selection, [](VisObj* node, TLine* line, void* user) {
    auto* c = static_cast<Change*>(user);
    const int r = fpTLCharSetFont(line, node, c->font);
    if (r != kErrNotAvailable) return r;
    c->leftOut = true;
    return 0;
  }, &change);
  fpTLSelectRelayout(selection);
  if (rc) return rc;
  return change.leftOut ? cannotShow() : 0;
}
