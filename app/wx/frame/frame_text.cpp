// The main window while text is edited: the format bar and the ruler
// shown and kept in step with the caret, the Text menu's checks, and the
// Text menu's attribute and spacing commands run on the text tool.
#include <wx/menu.h>

#include <iterator>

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
#include "wx/frame/ruler_bar.h"
#include "wx/view/sollex_view.h"

// Null unless a document is open, the mouse mode is text and the tool has a caret, so callers use
// it as the test for text being edited. OnCreate makes the ruler, whose state callback lands here,
// before the view, so view_ is tested first.
VantaTextObj* CMainFrame::EditedText() const {
  if (!view_ || !doc_->GetFPDoc() || view_->GetMouseMode() != cmd::kModeText) return nullptr;
  auto* tool = dynamic_cast<VantaTextObj*>(view_->GetTools().GetModeTool());
  return tool && tool->HasTextCaret() ? tool : nullptr;
}

void CMainFrame::RunTextCommand(int id) {
  VantaTextObj* tool = EditedText();
  if (!tool) return;
  // The id carries no font name: the menu item's label is the name. This branch returns before the
  // repaint and sync at the end.
  if (id >= cmd::kFontFirst && id <= cmd::kFontLast) {
    wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(id) : nullptr;
    if (item) FormatBar().SetFontByName(item->GetItemLabelText().ToStdString(wxConvUTF8));
    return;
  }
  FPSelect* select = fpDocGetSelect(doc_->GetFPDoc());
  std::string size;
  if (id == cmd::kSizeOther) {
    if (askFontSize(*tool, &size)) FormatBar().ApplySize(size);
    return;
  }
  if (id == cmd::kLetterSpacing) runLetterSpacing(*tool, select);
  else if (id == cmd::kUnderlineOptions) runDecorationOptions(*tool, kTDUnderline);
  else if (id == cmd::kStrikethroughOptions) runDecorationOptions(*tool, kTDStrikeThrough);
  else if (id == cmd::kLineSpacing) runLineSpacing(*tool);
  else if (id == cmd::kParagraphSpacing) runParagraphSpacing(*tool, select);
  else runTextAttributeCommand(*tool, id);
  view_->Refresh(false);
  FormatBar().SyncFromSelection();
}

// Runs on every idle pass, so the costly part is reached only when the key differs from the last
// one. The ruler comes before that test and is updated on each call.
void CMainFrame::FollowTextEditing() {
  VantaTextObj* tool = EditedText();
  if (ruler_->IsShown() != (tool != nullptr)) ShowBar(ruler_, tool != nullptr);
  ruler_->OnUpdateCmdUI();
  FPDoc* pdf = doc_->GetFPDoc();
  TextKey key;
  // A caret moved from index 4 to 5, a moved anchor or a new change count each make a new key.
  // Without a tool the key stays empty, so the bar is hidden once, when editing ends; one shown
  // later through ToggleFormatBar stays.
  if (tool) {
    key = {tool,         tool->Caret().line, tool->Caret().index, tool->Anchor().line, tool->Anchor().index,
           fpSelectGetChangeCount(pdf), pdf};
  }
  if (key == textKey_) return;
  textKey_ = key;
  if (!tool) {
    SyncTextMenus(nullptr);
    // FormatBar() would create the bar just to hide it; FormatBarShown() copes with a null
    // format_.
    if (FormatBarShown()) ShowBar(format_, false);
    return;
  }
  if (formatFontsFor_ != pdf) {
    formatFontsFor_ = pdf;
    FormatBar().FillFontList(pdf);
  }
  if (!FormatBarShown()) ShowBar(&FormatBar(), true);
  SyncTextMenus(tool);
  // format_ cannot be null here: either it was already shown or FormatBar() has just made it.
  format_->SyncFromSelection();
}

// Keeps the snapshot that CheckTextMenuItem reads, so that menu updates need not read the text
// again.
void CMainFrame::SyncTextMenus(const VantaTextObj* tool) {
  textState_ = tool ? readTextFormat(*tool) : TextFormatState{};
  view_->CheckFontMenu(textState_.known ? &textState_.fontName : nullptr);
}

// The font menu was built again: its check follows on the next idle pass.
void CMainFrame::FontsChanged() {
  formatFontsFor_ = doc_->GetFPDoc();
  FormatBar().FillFontList(formatFontsFor_);
  // An emptied key makes the next FollowTextEditing run in full while text is edited.
  textKey_ = {};
}

// The Font items' checks are the view's (CheckFontMenu).
void CMainFrame::CheckTextMenuItem(wxUpdateUIEvent& event, int command) {
  if (command >= cmd::kFontFirst && command <= cmd::kFontLast) return;
  // The snapshot may be older than the end of editing, so the caret is asked for now.
  event.Check(EditedText() && textMenuItemChecked(textState_, command));
}

bool CMainFrame::RulerState(RulerViewState* state) const {
  if (!EditedText()) return false;
  // The view's left edge in ruler coordinates: view at screen x 240, ruler at 40, gives 200.
  const int rulerLeft = view_->ClientToScreen(wxPoint(0, 0)).x - ruler_->ClientToScreen(wxPoint(0, 0)).x;
  view_->FillRulerState(rulerLeft, state);
  return true;
}

void CMainFrame::RulerDropped(const RulerDrop& drop) {
  if (!EditedText()) return;
  view_->SetRulerIndents(drop.indents, drop.marker);
  view_->SetFocus();
}

void CMainFrame::RulerGuide(std::optional<int> x) {
  const int rulerLeft = view_->ClientToScreen(wxPoint(0, 0)).x - ruler_->ClientToScreen(wxPoint(0, 0)).x;
  // The way back from ruler to view coordinates: 350 on the ruler with the view at 200 gives 150.
  // No position is passed on as -1.
  view_->SetRulerGuide(x ? *x - rulerLeft : -1);
}

void CMainFrame::ShowFormatBars(bool shown) {
  if (shown && !EditedText()) return;
  // Hiding a bar that was never made creates nothing, as it already counts as not shown.
  if (FormatBarShown() != shown) ShowBar(&FormatBar(), shown);
  if (ruler_->IsShown() != shown) ShowBar(ruler_, shown);
  if (shown) SyncFormatControls();
}

void CMainFrame::EnableFormatBars(bool enabled) {
  FormatBar().Enable(enabled);
  ruler_->Enable(enabled);
  ruler_->Refresh(false);
  if (enabled) SyncFormatControls();
}

// Only while the bar lists the fonts of the document shown: a font name of
// another document's list is not looked up in this one.
FormatBarChoice CMainFrame::ChosenFormat() {
  if (!doc_ || !doc_->GetFPDoc() || formatFontsFor_ != doc_->GetFPDoc()) return {};
  return {FormatBar().GetChosenFont(), FormatBar().GetSizeValue()};
}

void CMainFrame::SyncFormatControls() {
  textKey_ = {};
  FollowTextEditing();
}

int CMainFrame::GetFormatBarOffset() const {
  if (!FormatBarShown()) return 0;
  const wxWindowList& controls = format_->GetChildren();
  // The second child is read below, so fewer than two gives 0.
  if (controls.size() < 2) return 0;
  return (*std::next(controls.begin()))->GetScreenPosition().x - controls.front()->GetScreenPosition().x;
}
