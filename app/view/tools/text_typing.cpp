// The text tool's edits: a character typed at the caret or over the
// selection, a character or the selection deleted; each its own undo group,
// the story re-flowed, and only the lines that changed repainted.
#include <cstdlib>
#include <memory>

#include "core/base/error_status.h"
#include "edit/layout/char_fonts.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/layout/story_step.h"
#include "edit/layout/story_typing.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};

// Takes the selected characters out (inside the caller's group), the caret
// at their place. 0 or the error.
int deleteSelected(TLSelect* selection, TextPos* caret) {
  TextPos start;
  if (!fpTLSelectGetStart(selection, &start.line, &start.index) || !start.line)
    return trvGetError() ? trvGetError() : trvSetError(kErrInvalidArgument, "No selection");
  if (int rc = fpTLSelectSnapShot(selection)) return rc;
  fpTLSelectMarkEditedWords(selection);
  if (int rc = fpTLSelectDeleteText(selection)) return rc;
  // The caret stays where the selection began while that line still has
  // characters there (normalising would take it back to the line before).
  *caret = start;
  if (start.line->count > start.index) return 0;
  return fpTLNormaliseCaret(&caret->line, &caret->index);
}

// Whether the font at the position, or another of its family, shows `code`.
bool canTypeAt(const TextPos& at, int code) {
  if (code <= 32) return true;
  if (code > 0xFFFF) return false;
  float size = 0;
  FPFont* font = fpTLGetFontAtPos(at.line, at.index, nullptr, &size);
  const char16_t text[2] = {static_cast<char16_t>(code), 0};
  return font && fpTLFontCanShowText(at.line, at.index, text, font);
}

}  // namespace

bool VantaTextObj::CanInsertChar(int code) const {
  return caret_.line && caret_.index >= 0 && canTypeAt(caret_, code);
}

// Characters beyond the Basic Multilingual Plane are refused whole: the
// story's characters are single UTF-16 units, and half a pair is never
// typed.
bool VantaTextObj::InsertChar(int code) {
  FPSelect* select = Host().GetDocumentSelect();
  if (!caret_.line || caret_.index < 0 || !select) return false;
  std::unique_ptr<TLSelect, SelectFree> selection(MakeSelection());
  TextPos start = caret_;
  if (selection) fpTLSelectGetStart(selection.get(), &start.line, &start.index);
  if (!canTypeAt(start, code)) {
    trvClearError();
    showMessage(loadStringA(kStrFontLacksCharacter));
    return false;
  }
  InvalidateCaret();
  fpSelectUndoBeginLevel(select, "insert", kTextEditUndoValue);
  GiveHyphenationPreference();
  const bool shown = StoryFullyShown();
  const auto type = [&] {
    int rc = 0;
    if (selection) {
      rc = deleteSelected(selection.get(), &caret_);
      DropSelection();
    }
    return rc ? rc : fpTLTypeChar(&caret_.line, &caret_.index, code);
  };
  // Typing may push lines on into the story's next frame: undone, the
  // lines of a linked story come back as they stood, not laid out afresh.
  int rc = fpTLStoryIsLinked(caret_.line) ? fpTLStoryStep(caret_.line, type) : type();
  if (rc == 0) rc = AskDeleteHidingClip(shown);
  fpSelectUndoEnd(select);
  AfterEdit(rc);
  return rc == 0;
}

int VantaTextObj::InsertFragment() {
  for (const FragmentChar& c : fragment_) {
    const char16_t text[2] = {c.code, 0};
    if (fpTLInsertText(caret_.line, caret_.index, text, c.font, c.size) != 1)
      return trvGetError() ? trvGetError() : trvSetError(kErrInternal, "The fragment was not inserted");
    ++caret_.index;
  }
  return ReflowKeepingCaret(false);
}

void VantaTextObj::DeleteSelection() {
  FPSelect* select = Host().GetDocumentSelect();
  std::unique_ptr<TLSelect, SelectFree> selection(MakeSelection());
  if (!selection || !select) return;
  InvalidateCaret();
  fpSelectUndoBeginLevel(select, "delete", kTextEditUndoValue);
  int rc = deleteSelected(selection.get(), &caret_);
  DropSelection();
  if (rc == 0) rc = ReflowKeepingCaret(false);
  fpSelectUndoEnd(select);
  AfterEdit(rc);
}

void VantaTextObj::DeleteBackward() {
  if (HasTextSelection()) return DeleteSelection();
  if (!caret_.line || caret_.index < 0) return;
  InvalidateCaret();
  GiveHyphenationPreference();
  const bool shown = StoryFullyShown();
  const int rc = fpTLTypeDelete(&caret_.line, &caret_.index, 0);
  AfterEdit(rc ? rc : AskDeleteHidingClip(shown));
}

void VantaTextObj::DeleteForward() {
  if (HasTextSelection()) return DeleteSelection();
  if (!caret_.line || caret_.index < 0) return;
  InvalidateCaret();
  GiveHyphenationPreference();
  const bool shown = StoryFullyShown();
  const int rc = fpTLTypeDelete(&caret_.line, &caret_.index, 1);
  AfterEdit(rc ? rc : AskDeleteHidingClip(shown));
}

// The word's text becomes the selection, which goes as Delete Selection
// takes it: at the story's ends nothing is selected and nothing goes.
void VantaTextObj::DeleteWord(bool forward) {
  if (HasTextSelection()) return DeleteSelection();
  if (!caret_.line || caret_.index < 0) return;
  const TextPos from = caret_, to = CaretMovedBy(forward ? ToolKey::WordRight : ToolKey::WordLeft);
  if (to == from) return;
  anchor_ = forward ? from : to;
  caret_ = forward ? to : from;
  DeleteSelection();
}

// A failed step shows the engine's message; the lines it changed are
// repainted either way and the document counts as changed.
void VantaTextObj::AfterEdit(int rc) {
  if (rc) showEngineError();
  trvClearError();
  DropSelection();
  InvalidateChangedLines();
  InvalidateCaret();
  Host().SetModified();
}
