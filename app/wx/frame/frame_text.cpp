// The main window while text is edited: the format bar shown and kept in
// step with the caret, the Text menu's checks, and the Text menu's
// attribute and spacing commands run on the text tool.
#include <wx/menu.h>

#include "doc/model/document_access.h"
#include "edit/decor/text_decoration.h"
#include "edit/query/select_query.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "view/decoration_command.h"
#include "view/text_spacing_commands.h"
#include "view/tools/text_tool.h"
#include "wx/frame/format_bar.h"
#include "wx/frame/main_frame.h"
#include "wx/view/sollex_view.h"

VantaTextObj* CMainFrame::EditedText() const {
  if (!view_ || !doc_->GetFPDoc() || view_->GetMouseMode() != cmd::kModeText) return nullptr;
  auto* tool = dynamic_cast<VantaTextObj*>(view_->GetTools().GetModeTool());
  return tool && tool->HasTextCaret() ? tool : nullptr;
}

void CMainFrame::RunTextCommand(int id) {
  VantaTextObj* tool = EditedText();
  if (!tool) return;
  if (id >= cmd::kFontFirst && id <= cmd::kFontLast) {
    wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(id) : nullptr;
    if (item) format_->SetFontByName(item->GetItemLabelText().ToStdString(wxConvUTF8));
    return;
  }
  FPSelect* select = fpDocGetSelect(doc_->GetFPDoc());
  std::string size;
  if (id == cmd::kSizeOther) {
    if (askFontSize(*tool, &size)) format_->ApplySize(size);
    return;
  }
  if (id == cmd::kLetterSpacing) runLetterSpacing(*tool, select);
  else if (id == cmd::kUnderlineOptions) runDecorationOptions(*tool, kTDUnderline);
  else if (id == cmd::kStrikethroughOptions) runDecorationOptions(*tool, kTDStrikeThrough);
  else if (id == cmd::kLineSpacing) runLineSpacing(*tool);
  else if (id == cmd::kParagraphSpacing) runParagraphSpacing(*tool, select);
  else runTextAttributeCommand(*tool, id);
  view_->Refresh(false);
  format_->SyncFromSelection();
}

void CMainFrame::FollowTextEditing() {
  VantaTextObj* tool = EditedText();
  FPDoc* pdf = doc_->GetFPDoc();
  TextKey key;
  if (tool) {
    key = {tool,         tool->Caret().line, tool->Caret().index, tool->Anchor().line, tool->Anchor().index,
           fpSelectGetChangeCount(pdf), pdf};
  }
  if (key == textKey_) return;
  textKey_ = key;
  if (!tool) {
    textState_ = {};
    view_->CheckFontMenu(nullptr);
    if (format_->IsShown()) ShowBar(format_, false);
    return;
  }
  if (formatFontsFor_ != pdf) {
    formatFontsFor_ = pdf;
    format_->FillFontList(pdf);
  }
  if (!format_->IsShown()) ShowBar(format_, true);
  textState_ = readTextFormat(*tool);
  view_->CheckFontMenu(textState_.known ? &textState_.fontName : nullptr);
  format_->SyncFromSelection();
}

// The font menu was built again: its check follows on the next idle pass.
void CMainFrame::FontsChanged() {
  formatFontsFor_ = doc_->GetFPDoc();
  format_->FillFontList(formatFontsFor_);
  textKey_ = {};
}

// The Font items' checks are the view's (CheckFontMenu).
void CMainFrame::CheckTextMenuItem(wxUpdateUIEvent& event, int command) {
  if (command >= cmd::kFontFirst && command <= cmd::kFontLast) return;
  event.Check(EditedText() && textMenuItemChecked(textState_, command));
}
