// Keys and styles of the paragraphs a selection touches, and the change
// stamp of its characters.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_changes.h"
#include "doc/model/document_styles.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/format/format_internal.h"
#include "edit/format/select_format.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/styles/styles.h"
#include "edit/undo/para_property_undo_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"

namespace {

// The lines that end the paragraphs the selection touches, in order.
std::vector<TLine*> paraEnds(TLSelect* selection) {
  // Gathered in full before the callers change anything, so their loops run over a fixed list
  // instead of a walk through text that is being altered.
  std::vector<TLine*> ends;
  fpTLSelectForEachPara(selection, [](TLine* line, void* user) {
    static_cast<std::vector<TLine*>*>(user)->push_back(line);
    return 0;
  }, &ends);
  return ends;
}

// Calls f(node, line) for every character of the paragraph ended by `end`;
// a non-zero result stops.
template <typename F>
int eachParaChar(TLine* end, F f) {
  for (TLine* l = fpTLParaFirstLine(end); l; l = l->next) {
    // The count is read anew at each step, so the pieces that a ligature split inserts behind the
    // current character are visited too. They already carry the new font, and just their size is
    // left to change.
    for (int32_t i = 0; i < l->count; ++i)
      if (int rc = f(l->nodes[i], l)) return rc;
    // Tested after the line's characters, so the closing line is included.
    if (l == end) break;
  }
  return 0;
}

// The paragraph's own dictionary, made (inheriting from the shared style
// it points at) when it has none.
FPDict* ownDict(FPDict* dict, VisObj* end) {
  // A dictionary with a parent already belongs to this paragraph. One without is the shared style,
  // and writing a key there would reach the other paragraphs that use it.
  if (styleHasParent(dict)) return dict;
  FPDict* own = ParaStyle(dict);
  // The end character's tag is what ties a paragraph to its dictionary, so it has to point at the
  // new one; when making it fails, the tag keeps the shared style.
  if (own) end->tag = fpObjMakeDict(own);
  return own;
}

int recordKey(TLine* line, VisObj* end, FPDict* dict, const char* key) {
  FPDoc* doc = line->page->doc;
  if (!doc->select || !fpDocTextUndoOn(doc)) return 0;
  if (int rc = fpTLRecordSnapShot(line, 0)) return rc;
  const FPObj* old = fpDictFindStored(dict, key);
  // Holds the value from before styleSetKey replaces it. A key the dictionary lacks is recorded as
  // a null object, which keeps "was absent" apart from a real old value.
  const ParaPropertyUndo undo = {old ? *old : fpObjMakeBare(kObjNull), dict, fpNameIntern(key)};
  if (int rc = fpTLUndoSave(doc->select, end, &undo, sizeof undo, kUndoParaProperty, line->page->index)) return rc;
  fpTLLineMarkChanged(fpTLParaFirstLine(line));
  return 0;
}

// Goes from the character's code to Unicode through its present font, then tests the other font by
// asking it to take that character.
bool canShow(FPFont* font, VisObj* node) {
  const int unicode = fpFontCodeToUnicode(fpVisText(node)->font, formatFirstCode(node));
  int direct = 0;
  return fpFontEditAddChar(font, unicode, 0, &direct) == 0;
}

// Asks the callback once for a paragraph holding a character of the old
// font that the new one cannot show; error 31 when it answers 2.
int askForGlyphs(TLine* end, FPFont* oldFont, FPFont* newFont, FPStyleGlyphCallback callback, void* userData) {
  // The walk stops at the first character that cannot be shown, so the callback runs at most once
  // for a paragraph.
  const int missing = eachParaChar(end, [&](VisObj* node, TLine*) {
    return fpVisText(node)->font == oldFont && !canShow(newFont, node) ? 1 : 0;
  });
  // Only the answer 2 cancels. After another answer, or with no callback, the restyling goes ahead
  // and such characters keep their old font.
  if (missing && callback && callback(newFont, 1, userData) == 2)
    return trvSetError(kErrUserCancel, "Font cannot be unembedded");
  return 0;
}

int restyleChar(VisObj* node, TLine* line, const StyleChange& change, bool* leftOut) {
  if (fpTLIsControlChar(node)) return 0;
  VisText* text = fpVisText(node);
  if (change.newFont && change.oldFont != change.newFont && text->font == change.oldFont) {
    const int rc = fpTLCharSetFont(line, node, change.newFont);
    // A character the new font cannot show is no failure here: it is noted, and its size is still
    // handled below.
    if (rc == kErrNotAvailable) *leftOut = true;
    else if (rc) return rc;
  }
  // With a change from 12 to 14, a character of 12.00005 becomes 14 and one of 10 stays. Sizes set
  // by hand therefore survive a change of style. When both styles have the same size, no character
  // is resized.
  if (std::fabs(change.oldSize - change.newSize) >= 0.0001f && std::fabs(text->textHeight - change.oldSize) < 0.0001f) {
    const float old = text->textHeight;
    if (int rc = formatRecord(line, node, &old, sizeof old, kUndoFontSize)) return rc;
    fpTLSetCharSize(node, change.newSize);
  }
  return 0;
}

}  // namespace

int formatRestylePara(TLine* end, const StyleChange& change, bool* leftOut) {
  return eachParaChar(end, [&](VisObj* node, TLine* line) { return restyleChar(node, line, change, leftOut); });
}

namespace {

// A paragraph that points straight at the old style is switched to the new one. One with its own
// dictionary keeps it and only gets another "Parent", so the keys it sets itself still override
// the new style.
int takeStyle(TLine* end, FPDict* newStyle, FPDict* oldStyle) {
  VisObj* endChar = nullptr;
  FPDict* dict = fpTLGetParaDict(end, &endChar);
  if (!dict) return 0;
  if (dict == oldStyle) {
    endChar->tag = fpObjMakeDict(newStyle);
    return 0;
  }
  const FPObj parent = fpObjMakeDict(newStyle);
  return styleSetKey(dict, "Parent", &parent);
}

}  // namespace

int fpTLSelectSetParaReal(TLSelect* selection, const char* key, float value) {
  const FPObj real = fpObjMakeReal(value);
  for (TLine* end : paraEnds(selection))
    if (int rc = fpTLSetParaProperty(end, key, &real)) return rc;
  return 0;
}

int fpTLSelectSetParaProperty(TLSelect* selection, const char* key, const FPObj* value) {
  if (!formatHasStart(selection)) return formatNoSelection();
  // Comes before the loop because the snapshot must show the story before its first paragraph
  // changes.
  if (int rc = formatPrepareUndo(selection)) return rc;
  for (TLine* end : paraEnds(selection))
    if (int rc = fpTLSetParaProperty(end, key, value)) return rc;
  return 0;
}

int fpTLSelectSetParaKey(TLSelect* selection, const char* key, const FPObj* value, int relayout) {
  FPDict* last = nullptr;
  bool changed = false;
  for (TLine* end : paraEnds(selection)) {
    VisObj* endChar = nullptr;
    FPDict* dict = fpTLGetParaDict(end, &endChar);
    if (!dict || dict == last) continue;
    last = dict;
    const FPObj* own = fpDictFindStored(dict, key);
    // An equal value already stored leaves `changed` alone, so repeating a setting records nothing
    // and causes no layout.
    if (own && fpObjEqual(own, value)) continue;
    // Must precede the recording, so that the undo record names the dictionary that really
    // receives the key.
    if (!(dict = ownDict(dict, endChar))) return trvGetError();
    if (int rc = recordKey(end, endChar, dict, key)) return rc;
    if (int rc = styleSetKey(dict, key, value)) return rc;
    changed = true;
  }
  // Done once after the loop, so the lines collected above are not laid out again while they are
  // still being used.
  if (changed && relayout) fpTLSelectRelayout(selection);
  return 0;
}

int fpTLSelectMarkChanged(TLSelect* selection) {
  if (!formatHasStart(selection)) return formatNoSelection();
  FPDoc* doc = formatDoc(selection);
  // Paragraphs take the document's change id under "CI" first; the characters are marked in the
  // walk that follows.
  const FPObj id = fpObjMakeInt(doc->changeId);
  if (int rc = fpTLSelectSetParaKey(selection, "CI", &id, 1)) return rc;
  return formatEachChar(selection, [&](VisObj* node, TLine* line) {
    if (int rc = fpVisMarkChanged(doc, node)) return rc;
    fpTLLineMarkChanged(line);
    fpPageSetModified(line->page);
    return 0;
  });
}

int fpTLSelectSetStyle(TLSelect* selection, FPDict* newStyle, FPDict* oldStyle, FPStyleGlyphCallback callback,
                       void* userData) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (!newStyle || !oldStyle) return trvSetError(kErrInvalidArgument, "No style");
  const StyleChange change = {styleGetFont(oldStyle), styleGetFont(newStyle), styleGetReal(oldStyle, "FontSize"),
                              styleGetReal(newStyle, "FontSize")};
  const std::vector<TLine*> ends = paraEnds(selection);
  // Every paragraph is asked about before one is restyled, so a cancel on the last still finds the
  // text and styles unchanged.
  for (TLine* end : ends)
    if (int rc = askForGlyphs(end, change.oldFont, change.newFont, callback, userData)) return rc;
  bool leftOut = false;
  for (TLine* end : ends) {
    if (int rc = formatRestylePara(end, change, &leftOut)) return rc;
    if (int rc = takeStyle(end, newStyle, oldStyle)) return rc;
    fpTLLineMarkChanged(fpTLParaFirstLine(end));
    fpPageSetModified(end->page);
  }
  // Waits until the loop is over, when the paragraphs have moved from the old style to the new
  // one.
  fpDocTidyStyles(formatDoc(selection));
  if (!ends.empty()) {
    // Restyling covers whole paragraphs, even where the selection starts or ends inside one, so
    // the layout runs from the first paragraph's first line to the end of the last.
    TLSelect* widened = fpTLSelectFromPositions(fpTLParaFirstLine(ends.front()), 0, ends.back(), ends.back()->count);
    if (widened) fpTLSelectRelayout(widened);
    std::free(widened);
  }
  // Reported after all the work is done: the new style is in place, and the error only says that
  // some characters kept their font.
  return leftOut ? trvSetError(kErrNotAvailable, "No such character in font") : 0;
}
