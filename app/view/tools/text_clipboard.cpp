// The text tool's clipboard and selection commands: the selection copied
// and cut as UTF-8 text through the system clipboard, text pasted at the
// caret (over the selection), the story selected whole. Cut and paste are
// one undo group each.
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "core/text/utf8_codec.h"
#include "doc/copy/page_permissions.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page.h"
#include "edit/layout/tline.h"
#include "fonts/encoding/font_unicode.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_step.h"
#include "edit/layout/story_typing.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"
#include "shell/clipboard_owner.h"
#include "shell/commands/command_ids.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};

// The keystrokes of clipboard text: CR LF or LF a paragraph end, a lone CR
// a forced break, a tab a blank; other control characters are left out.
std::u16string keystrokesOf(const std::string& utf8) {
  std::u16string keys;
  for (const char* c = utf8.c_str(); *c;) {
    char16_t units[2] = {};
    const std::size_t n = utf8DecodeNext(c, units);
    if (n == 0) break;
    const char16_t unit = units[0];
    if (n == 1 && unit == u'\r') {
      keys.push_back(*c == '\n' ? u'\n' : u'\r');
      if (*c == '\n') ++c;
    } else if (n == 1 && unit == u'\t') {
      keys.push_back(u' ');
    } else if (n == 1 && unit < 32 && unit != u'\n') {
      continue;
    } else {
      keys.append(units, n);
    }
  }
  return keys;
}

// The selected characters in their fonts and sizes: a word gap between
// lines a blank in the font before it.
std::vector<FragmentChar> fragmentOf(TLSelect* selection) {
  std::vector<FragmentChar> fragment;
  std::unique_ptr<TLNodeList, void (*)(TLNodeList*)> copied(fpTLCopy(selection), fpTLNodeListFree);
  for (int32_t i = 0; copied && i < copied->count; ++i) {
    const VisObj* node = copied->nodes[i];
    if (!node) {
      if (!fragment.empty()) fragment.push_back({u' ', fragment.back().font, fragment.back().size});
      continue;
    }
    const VisText* text = fpVisText(node);
    const int control = fpTLControlCode(node);
    const int code = control == kTLSoftSpace ? ' '
                     : control >= 0          ? control
                                             : fpFontCodeToUnicode(text->font, text->glyphs->entries[0].code);
    if (code > 0 && code <= 0xFFFF) fragment.push_back({static_cast<char16_t>(code), text->font, text->textHeight});
  }
  trvClearError();
  return fragment;
}

bool copyAllowed(FPDoc* doc) {
  const bool allowed = doc && fpDocCheckCopyPermission(doc) == 0;
  trvClearError();
  return allowed;
}

}  // namespace

bool VantaTextObj::Copy() {
  if (!HasTextSelection()) return false;
  FPPage* page = Host().CurrentPage();
  if (!copyAllowed(page ? page->doc : nullptr)) {
    showMessage(loadStringA(kStrCopyNotAllowed));
    return false;
  }
  const std::string text = SelectedText();
  if (!putClipboardText(text)) return false;
  std::unique_ptr<TLSelect, SelectFree> selection(MakeSelection());
  fragment_ = selection ? fragmentOf(selection.get()) : std::vector<FragmentChar>{};
  fragmentText_ = text;
  return true;
}

bool VantaTextObj::FragmentOnClipboard() const {
  std::string text;
  return !fragment_.empty() && isClipboardOwner() && clipboardText(&text) && text == fragmentText_;
}

bool VantaTextObj::Cut() {
  if (!HasTextSelection() || !ModifyAllowed() || !Copy()) return false;
  FPSelect* select = Host().GetDocumentSelect();
  fpSelectUndoBeginLevel(select, "cut", kTextEditUndoValue);
  DeleteSelection();
  fpSelectUndoEnd(select);
  return true;
}

// A character no font at the caret can show refuses the whole text, before
// anything changes. Characters beyond the Basic Multilingual Plane are
// refused whole, never typed as half a pair.
bool VantaTextObj::Paste() {
  std::string utf8;
  FPSelect* select = Host().GetDocumentSelect();
  if (!caret_.line || caret_.index < 0 || !select || !ModifyAllowed() || !clipboardText(&utf8)) return false;
  const bool ours = FragmentOnClipboard();
  const std::u16string keys = keystrokesOf(utf8);
  if (keys.empty()) return false;
  for (char16_t unit : keys) {
    if (!ours && ((unit >= 0xD800 && unit <= 0xDFFF) || !CanInsertChar(unit))) {
      trvClearError();
      showMessage(loadStringA(kStrFontLacksCharacter));
      return false;
    }
  }
  InvalidateCaret();
  fpSelectUndoBeginLevel(select, "paste", kTextEditUndoValue);
  // Undone, the story's lines come back as they stood, not laid out afresh.
  const int rc = fpTLStoryStep(caret_.line, [&] {
    if (HasTextSelection()) DeleteSelection();
    return ours ? InsertFragment() : InsertText(keys);
  });
  fpSelectUndoEnd(select);
  AfterEdit(rc);
  return rc == 0;
}

int VantaTextObj::InsertText(const std::u16string& text) {
  for (char16_t unit : text) {
    const int code = unit == u'\n' ? 10 : unit == u'\r' ? 13 : unit;
    if (int rc = fpTLTypeChar(&caret_.line, &caret_.index, code)) return rc;
  }
  return 0;
}

void VantaTextObj::SelectStory() {
  if (!caret_.line) return;
  std::unique_ptr<TLSelect, SelectFree> story(fpTLSelectStory(caret_.line));
  if (story) SetSelection(story.get());
}

bool VantaTextObj::RunCommand(int id) {
  if (!caret_.line) return false;
  if (const TextCaretCommand* move = textCaretCommand(id)) {
    MoveCaret(move->key, move->extend);
    return true;
  }
  switch (id) {
    case cmd::kCopy: Copy(); return true;
    case cmd::kCut: Cut(); return true;
    case cmd::kPaste: Paste(); return true;
    case cmd::kSelectAll: SelectStory(); return true;
    case cmd::kDeleteSelection:
      if (ModifyAllowed()) DeleteSelection();
      return true;
    case cmd::kNoFill: RemoveFillColour(1); return true;
    case cmd::kNoLine: RemoveStrokeColour(); return true;
    default: return false;
  }
}
