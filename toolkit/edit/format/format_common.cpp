// What the formatting setters share.
#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "doc/page/page_record.h"
#include "edit/format/format_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/selection_undo.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"

bool formatHasStart(const TLSelect* selection) { return selection && selection->line && selection->start; }

int formatNoSelection() { return trvSetError(kErrTypeCheck, "No Text Selection"); }

FPDoc* formatDoc(const TLSelect* selection) {
  return selection && selection->line && selection->line->page ? selection->line->page->doc : nullptr;
}

int formatRecording(const TLSelect* selection) {
  FPDoc* doc = formatDoc(selection);
  return doc && doc->select && fpDocTextUndoOn(doc);
}

int formatRecord(TLine* line, VisObj* node, const void* payload, std::size_t length, int32_t kind) {
  FPDoc* doc = line->page->doc;
  // Not recording counts as success, so setters can call this unconditionally and go on with their
  // change.
  if (!doc->select || !fpDocTextUndoOn(doc)) return 0;
  return fpTLUndoSave(doc->select, node, payload, length, kind, line->page->index);
}

int formatPrepareUndo(TLSelect* selection) {
  // Without a select there is nowhere to record; 0 lets the setter carry on without undo.
  if (!formatDoc(selection) || !formatDoc(selection)->select) return 0;
  if (int rc = fpTLRecordSelection(selection)) return rc;
  // Has to run before the first change, since the snapshot must hold the lines as they were.
  if (int rc = fpTLSnapShotStory(selection->line)) return rc;
  return fpTLRecordSelectionReflow(selection);
}

int formatFirstCode(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs && glyphs->count > 0 ? static_cast<int>(glyphs->entries[0].code) : 0;
}

int formatCodeInFont(FPFont* font, int unicode) {
  const int code = fpFontUnicodeToCode(font, unicode);
  // Only U+0020 has a substitute; another value without a code gives -1.
  if (code < 0) return unicode == ' ' ? kDeletedCharCode : -1;
  // The soft space is returned before the glyph step below, which it does not need.
  if (code == kDeletedCharCode) return code;
  int direct = 0;
  // Having a code is not enough: when the font cannot take the character, the answer is still -1.
  return fpFontEditAddChar(font, unicode, 0, &direct) == 0 ? code : -1;
}
