// The text tool's attribute commands: font, size, script, decorations,
// rise, spacing and paragraph keys, each one named undo group over the
// editing engine, the story re-flowed where geometry may change and the
// selection kept.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/page/page_state.h"
#include "edit/decor/decorations.h"
#include "edit/format/select_format.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/story_reflow.h"
#include "edit/layout/story_step.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"
#include "fonts/font/font.h"
#include "fonts/font/font_record.h"
#include "shell/decoration_rules.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "shell/text_format_rules.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};
using SelectHold = std::unique_ptr<TLSelect, SelectFree>;

// The Line Spacing dialog's "no single value" marker.
constexpr float kNoLeading = 1000000.0f;

// An installed font, loaded whole from its file, carries this mark until
// the save turns it into a subset.
bool loadedFromDisc(FPFont* font) {
  FPName* mark = fpNameFind("OffDisc");
  FPDictEntry** slot = font && font->dict && mark ? fpDictFindSlot(font->dict, mark) : nullptr;
  return slot && *slot;
}

std::string fontLacksMessage(FPFont* font) {
  char name[200] = {};
  fpFontGetName(font, name, sizeof name);
  char text[512];
  std::snprintf(text, sizeof text, loadStringA(kStrFontLacksCharacters), name);
  return text;
}

void showFailure(const char* text) { showToolkitMessage(text, false, true); }

}  // namespace

TLSelect* VantaTextObj::SelectionOrCaretChar() const {
  if (TLSelect* selection = MakeSelection()) return selection;
  if (!caret_.line || caret_.index < 0 || caret_.index >= caret_.line->count) return nullptr;
  trvClearError();
  return fpTLSelectFromPositions(caret_.line, caret_.index, caret_.line, caret_.index);
}

void VantaTextObj::ChangeText(TLSelect* selection, const char* label, const char* failure, bool reflow,
                              const std::function<int(TLSelect*)>& change) {
  FPSelect* select = Host().GetDocumentSelect();
  if (!selection || !select || !ModifyAllowed()) return;
  const bool hadSelection = HasTextSelection();
  InvalidateCaret();
  if (label) fpSelectUndoBeginLevel(select, label, kTextEditUndoValue);
  trvClearError();
  const auto changeAndReflow = [&] {
    if (change(selection) != 0) showFailure(failure);
    if (reflow && fpTLReflow(selection->line, UnembedFont, this) != 0) showEngineError();
    return 0;
  };
  // A step of its own that lays lines out again is undone to the lines it
  // found, not laid out afresh.
  if (label && reflow) {
    fpTLStoryStep(selection->line, changeAndReflow);
  } else {
    changeAndReflow();
  }
  if (label) fpSelectUndoEnd(select);
  trvClearError();
  if (hadSelection) {
    SetSelection(selection);
  } else {
    TextPos start;
    if (fpTLSelectGetStart(selection, &start.line, &start.index)) caret_ = start;
    DropSelection();
  }
  if (FPPage* page = CaretPage()) fpPageSetModified(page);
  InvalidateChangedLines();
  InvalidateStory();
  InvalidateCaret();
  Host().SetModified();
}

void VantaTextObj::SetFontSize(float size) {
  SelectHold selection(SelectionOrCaretChar());
  ChangeText(selection.get(), "font size", loadStringA(kStrChangeFontSize), true,
             [size](TLSelect* s) { return fpTLSelectSetFontSize(s, size); });
}

// A font that cannot show every selected character is refused before
// anything changes: a character is never drawn with another's glyph.
int VantaTextObj::SetFont(FPFont* font) {
  SelectHold selection(SelectionOrCaretChar());
  FPSelect* select = Host().GetDocumentSelect();
  if (!selection || !font || !select || !ModifyAllowed()) return 0;
  if (!fpTLSelectFontCanShow(selection.get(), font)) {
    trvClearError();
    if (loadedFromDisc(font)) showMessage(fontLacksMessage(font).c_str());
    else showMessage(loadStringA(kStrFontLacksCharacter));
    return 0;
  }
  const int32_t depth = fpSelectUndoCount(select);
  bool lacking = false;
  ChangeText(selection.get(), "font change", loadStringA(kStrChangeFont), true, [&](TLSelect* s) {
    const int rc = fpTLSelectSetFont(s, font);
    lacking = rc == kErrNotAvailable;
    return lacking ? 0 : rc;
  });
  if (!lacking) return 1;
  // Some characters stayed in their old font after all: the change is
  // taken back whole.
  if (fpSelectUndoCount(select) > depth) {
    ClearCaret();
    fpUndoInfoFree(fpSelectUndoStep(select));
    Host().InvalidateAll();
  }
  showMessage(loadStringA(kStrFontStillLacksCharacters));
  return 0;
}

void VantaTextObj::SetScript(bool super) {
  SelectHold selection(SelectionOrCaretChar());
  if (!selection) return;
  float rise = 0;
  int32_t current = 0;
  const bool known = fpTLSelectGetSuperScript(selection.get(), &rise, &current) != 0;
  const ScriptStep step = nextScript(known, current, super);
  ChangeText(selection.get(), step.label, loadStringA(kStrMakeScript), true,
             [&](TLSelect* s) { return fpTLSelectSetScript(s, step.attribute); });
}

TLSelect* VantaTextObj::SelectionOrCaretWord() const {
  if (TLSelect* selection = MakeSelection()) return selection;
  if (!caret_.line || caret_.index < 0) return nullptr;
  return fpTLSelectWordAt(caret_.line, caret_.index);
}

void VantaTextObj::ChangeDecoration(TLSelect* selection, const char* label,
                                    const std::function<int(TLSelect*)>& change) {
  const TextPos caret = caret_;
  const bool wordAtCaret = !HasTextSelection();
  ChangeText(selection, label, "Cannot change underline/strikethrough", false, change);
  if (wordAtCaret) {
    caret_ = caret;
    DropSelection();
  }
}

void VantaTextObj::ToggleDecoration(int kind) {
  if (kind != kTDUnderline && kind != kTDStrikeThrough) return;
  SelectHold selection(SelectionOrCaretWord());
  if (!selection) return;
  const int on = fpTLSelectHasDecoration(selection.get(), kind) ? 0 : 1;
  ChangeDecoration(selection.get(), kind == kTDUnderline ? "Underline" : "Strikethrough",
                   [&](TLSelect* s) { return fpTLSelectSetDecoration(s, kind, on); });
}

void VantaTextObj::ApplyDecoration(TLSelect* selection, const TextEditRecord* settings, int kind) {
  if (!settings) return;
  ChangeDecoration(selection, decorationUndoLabel(kind),
                   [&](TLSelect* s) { return fpTDApplyToSelection(s, settings, kind); });
}

void VantaTextObj::SetTextRise(float rise) {
  SelectHold selection(MakeSelection());
  ChangeText(selection.get(), "text rise", loadStringA(kStrMakeScript), true,
             [rise](TLSelect* s) { return fpTLSelectSetRise(s, rise); });
}

void VantaTextObj::SetLetterSpacing(float spacing) {
  SelectHold selection(MakeSelection());
  const auto value = static_cast<int32_t>(spacing);
  ChangeText(selection.get(), "letter space", "Letter spacing", true,
             [value](TLSelect* s) { return fpTLSelectSetCharSpace(s, value); });
}

void VantaTextObj::SetWordSpacing(float spacing) {
  SelectHold selection(MakeSelection());
  const auto value = static_cast<int32_t>(spacing);
  ChangeText(selection.get(), "word space", "Word spacing", true,
             [value](TLSelect* s) { return fpTLSelectSetWordSpace(s, value); });
}

void VantaTextObj::SetParaObject(const char* key, const FPObj* value) {
  SelectHold selection(MakeSelection());
  if (!selection && caret_.line) selection.reset(fpTLSelectLine(caret_.line));
  char failure[128];
  std::snprintf(failure, sizeof failure, loadStringA(kStrChangeParaKey), key);
  const TextPos caret = caret_;
  const bool hadSelection = HasTextSelection();
  ChangeText(selection.get(), paraKeyUndoLabel(key), failure, true,
             [&](TLSelect* s) { return fpTLSelectSetParaProperty(s, key, value); });
  if (!hadSelection) caret_ = caret.line ? caret : caret_;
}

void VantaTextObj::SetParaNumber(const char* key, float value) {
  SelectHold selection(MakeSelection());
  if (!selection && caret_.line) selection.reset(fpTLSelectLine(caret_.line));
  const TextPos caret = caret_;
  const bool hadSelection = HasTextSelection();
  ChangeText(selection.get(), nullptr, "", true,
             [&](TLSelect* s) { return fpTLSelectSetParaReal(s, key, value); });
  if (!hadSelection) caret_ = caret.line ? caret : caret_;
}

void VantaTextObj::SetLeadingPreset(std::string_view text, bool exactly) {
  const LeadingChoice choice = leadingFromText(text, exactly);
  if (!choice.valid) return;
  SetLeading(choice.mode, choice.value / (std::string_view(choice.mode) == "Auto" ? 1.2f : 1.0f));
}

void VantaTextObj::SetLeading(const char* mode, float value) {
  FPSelect* select = Host().GetDocumentSelect();
  if (!caret_.line || !select || !ModifyAllowed()) return;
  const bool autoMode = mode && std::string_view(mode) == "Auto";
  fpSelectUndoBeginLevel(select, "leading", kTextEditUndoValue);
  if (mode) SetParaObject("LeadingMode", fpObjName(mode));
  if (value != kNoLeading) SetParaNumber("Leading", autoMode ? value * 1.2f : value);
  fpSelectUndoEnd(select);
}
