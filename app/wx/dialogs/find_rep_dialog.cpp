/*
 * Runs the Find & Replace window as a layer over FindReplaceRules, which holds the criteria and
 * the histories. Edits pass through ReadControls() into the criteria, CriteriaChanged() is called
 * when what is searched for differs, and RefreshControls() enables the buttons by the rules'
 * answers. In the other direction ShowInUse(), ShowSummaries() and FillHistory() copy the rules'
 * state to the controls, with filling_ set while the combos are written so that this is not taken
 * for typing. One window serves both the Find and the Replace layout, switched by SetLayout().
 */
#include "wx/dialogs/find_rep_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

#include "analysis/layout/layout_doc.h"
#include "core/base/scoped_free.h"
#include "wx/dialogs/find_format_dialog.h"
#include "wx/dialogs/format_static.h"
#include "wx/dialogs/search_range_dialog.h"
#include "shell/app_profile.h"
#include "wx/base/window_place.h"

CFindRepDialog::CFindRepDialog(wxWindow* parent, FoundTextHost* host)
    : wxDialog(parent, wxID_ANY, "Find"), rules_(host), host_(host) {
  find_ = new wxComboBox(this, wxID_ANY);
  replace_ = new wxComboBox(this, wxID_ANY);
  findInUse_ = new wxCheckBox(this, 1014, "-");
  replaceInUse_ = new wxCheckBox(this, 1133, "-");
  findFormatInUse_ = new wxCheckBox(this, 1143, "");
  replaceFormatInUse_ = new wxCheckBox(this, 1144, "Check6");
  findFormatInUse_->Hide();
  replaceFormatInUse_->Hide();
  replaceLabel_ = new wxStaticText(this, wxID_ANY, "R&eplace:");
  matchCase_ = new wxCheckBox(this, wxID_ANY, "Match &case");
  wholeWord_ = new wxCheckBox(this, wxID_ANY, "&Whole words");
  findNext_ = new wxButton(this, wxID_ANY, "&Find Next");
  replaceButton_ = new wxButton(this, wxID_ANY, "&Replace >>");
  replaceAll_ = new wxButton(this, wxID_ANY, "Replace &All...");
  auto* rangeButton = new wxButton(this, wxID_ANY, "&Search Range...");
  auto* formatButton = new wxButton(this, 1058, "F&ormat...");
  replaceFormatButton_ = new wxButton(this, 1124, "For&mat...");
  optionsButton_ = new wxButton(this, 664, "O&ptions...");
  format_ = new CFormatStatic(this, 1149, "Find Format");
  replaceSummary_ = new CFormatStatic(this, 1150, "Replace Format");
  auto* close = new wxButton(this, wxID_CANCEL, "Close");
  range_ = new CFormatStatic(this, 1160, wxString::FromUTF8(rules_.Range().description));
  // The summaries in a small grey face.
  for (CFormatStatic* sample : {format_, replaceSummary_, range_})
    sample->SetFormat("Small Fonts", 11, 80 | 80 << 8 | 80 << 16, kSampleLeft);
  status_ = new wxStaticText(this, wxID_ANY, "");
  auto* grid = new wxFlexGridSizer(3, 6, 6);
  grid->AddGrowableCol(2);
  grid->Add(findInUse_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, wxID_ANY, "Fi&nd:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(find_, 1, wxEXPAND);
  grid->Add(replaceInUse_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(replaceLabel_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(replace_, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (wxButton* button :
       {findNext_, replaceButton_, replaceAll_, formatButton, replaceFormatButton_, optionsButton_, rangeButton, close})
    buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(grid, 0, wxEXPAND | wxBOTTOM, 8);
  left->Add(matchCase_, 0, wxBOTTOM, 4);
  left->Add(wholeWord_, 0, wxBOTTOM, 4);
  left->Add(format_, 0, wxEXPAND | wxBOTTOM, 4);
  left->Add(replaceSummary_, 0, wxEXPAND | wxBOTTOM, 4);
  left->Add(range_, 0, wxEXPAND | wxBOTTOM, 4);
  left->Add(status_, 0, wxEXPAND);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(left, 1, wxEXPAND | wxALL, 10);
  row->Add(buttons, 0, wxALL, 10);
  // Fitted while the Replace controls still show, so the window has room for that layout;
  // SetLayout(false) hides them further down.
  SetSizerAndFit(row);
  // Escape acts as the Close button, whose handler hides the window and does not call Skip(), so
  // the dialog object and its criteria live on.
  SetEscapeId(wxID_CANCEL);
  find_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
  find_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ReadControls(); });
  replace_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
  findInUse_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TextBoxClicked(true); });
  replaceInUse_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TextBoxClicked(false); });
  findFormatInUse_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FormatBoxClicked(true); });
  replaceFormatInUse_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FormatBoxClicked(false); });
  matchCase_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); });
  wholeWord_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); });
  findNext_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); });
  // The button has two jobs. In the Find layout it only switches to the Replace layout, and
  // ShowReplace(false) keeps the text already typed. In the Replace layout it replaces, then fills
  // the combo's list again from the rules' history.
  replaceButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (!replaceLayout) return ShowReplace(false);
    rules_.OnReplace();
    FillHistory(replace_, rules_.ReplaceHistory());
  });
  replaceAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    rules_.OnReplaceAll();
    FillHistory(replace_, rules_.ReplaceHistory());
  });
  formatButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    AskFormat<CFindRepFormatDialog>(&findFormat_, &findFormatFromSelection);
  });
  replaceFormatButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    AskFormat<CRepFormatDialog>(&replaceFormat_, &replaceFormatFromSelection);
  });
  optionsButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CReplaceOptionsDialog dialog(this, &rules_.Criteria().options);
    if (dialog.ShowModal() != wxID_OK) return;
    // The wildcards change what the search finds.
    rules_.CriteriaChanged();
    RefreshControls();
  });
  rangeButton->Bind(wxEVT_BUTTON, [this, host](wxCommandEvent&) {
    TRVDoc* layout = host->GetLayoutDoc();
    CSearchRangeDialog dialog(this, &rules_.Range(), layout ? trvDocGetPageCount(layout) : 0);
    if (dialog.ShowModal() != wxID_OK) return;
    rules_.CriteriaChanged();
    range_->SetLabel(wxString::FromUTF8(rules_.Range().description));
  });
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    status_->SetLabel("");
    Hide();
  });
  // Loading comes first, because the histories, texts and boxes shown below are read back from the
  // rules.
  rules_.LoadSettings(appProfile());
  FillHistory(find_, rules_.FindHistory());
  FillHistory(replace_, rules_.ReplaceHistory());
  matchCase_->SetValue(rules_.Criteria().matchCase);
  wholeWord_->SetValue(rules_.Criteria().wholeWord);
  SetLayout(false);
  ShowSummaries();
  ShowInUse();
  RefreshControls();
  restoreWindowPosition("FindReplaceDialog", this);
}

// ReadControls() runs before the flag changes, while a text in use is still read from its combo,
// so the latest typing is kept when its box is cleared. ShowInUse() then writes the combos from
// the criteria.
void CFindRepDialog::TextBoxClicked(bool find) {
  ReadControls();
  rules_.SetTextInUse(find, (find ? findInUse_ : replaceInUse_)->GetValue());
  ShowInUse();
  RefreshControls();
}

// A true answer from SetFormatInUse() means a format has to be asked for. ShowInUse() afterwards
// sets the hidden boxes to what the criteria hold, whatever the click or a cancelled dialog left
// in them.
void CFindRepDialog::FormatBoxClicked(bool find) {
  if (rules_.SetFormatInUse(find, (find ? findFormatInUse_ : replaceFormatInUse_)->GetValue())) {
    if (find) AskFormat<CFindRepFormatDialog>(&findFormat_, &findFormatFromSelection);
    else AskFormat<CRepFormatDialog>(&replaceFormat_, &replaceFormatFromSelection);
  }
  ShowInUse();
  RefreshControls();
}

void CFindRepDialog::ShowInUse() {
  const FindCriteria& criteria = rules_.Criteria();
  filling_ = true;
  find_->ChangeValue(wxString::FromUTF8(criteria.findText));
  replace_->ChangeValue(wxString::FromUTF8(criteria.replaceText));
  filling_ = false;
  findInUse_->SetValue(criteria.useFindText);
  replaceInUse_->SetValue(criteria.useReplaceText);
  find_->Enable(criteria.useFindText);
  replace_->Enable(criteria.useReplaceText);
  findFormatInUse_->SetValue(criteria.findFormatInUse);
  replaceFormatInUse_->SetValue(criteria.replaceFormatInUse);
}

template <typename Dialog>
void CFindRepDialog::AskFormat(FormatDialogRules* rules, bool* fresh) {
  TRVDoc* layout = host_->GetLayoutDoc();
  // Declared before the dialog and so released after it, as the dialog is given only the bare
  // pointer.
  ScopedFree<TLSelect> selection(host_->TextSelection());
  // Reads the flag and clears it in one step: the first use after ShowFind() sets fromSelection to
  // 1, the next sets it to 0 and shows the values kept in the rules.
  rules->fromSelection = std::exchange(*fresh, false) ? 1 : 0;
  if (!rules->isFind) replaceFormatAsked_ = true;
  Dialog dialog(this, rules, layout ? trvDocGetFPDoc(layout) : nullptr, selection.get());
  FindCriteria& criteria = rules_.Criteria();
  if (dialog.ShowModal() == wxID_OK) {
    criteria.SetFormat(rules->isFind, rules->Format());
    if (!rules->isFind) criteria.after = rules->Layout();
    rules_.CriteriaChanged();
  } else {
    criteria.FormatCancelled(rules->isFind);
  }
  ShowSummaries();
  ShowInUse();
  RefreshControls();
}

// The find summary is hidden when empty, so Layout() has to run to close up or reopen its row.
void CFindRepDialog::ShowSummaries() {
  const std::string find = rules_.FindFormatSummary();
  format_->SetLabel(wxString::FromUTF8(find));
  format_->Show(!find.empty());
  // The replace format's sample stays empty until that format is chosen:
  // its reflow and alignment defaults are no choice of the user's.
  replaceSummary_->SetLabel(replaceFormatAsked_ ? wxString::FromUTF8(rules_.ReplaceFormatSummary()) : wxString());
  Layout();
}

// Close only hides the window, so settings and position are saved here, when it is destroyed. The
// position's key must match the one the constructor restores from.
CFindRepDialog::~CFindRepDialog() {
  rules_.SaveSettings(appProfile());
  saveWindowPosition("FindReplaceDialog", this);
}

// replaceLayout is set first because RefreshControls() reads it for the Replace button. The
// default button, which Enter presses, follows the layout.
void CFindRepDialog::SetLayout(bool replace) {
  replaceLayout = replace;
  SetTitle(replace ? "Replace" : "Find");
  replaceButton_->SetLabel(replace ? "&Replace" : "&Replace >>");
  for (wxWindow* window : std::initializer_list<wxWindow*>{replace_, replaceLabel_, replaceInUse_, replaceAll_,
                                                           replaceFormatButton_, optionsButton_, replaceSummary_})
    window->Show(replace);
  (replace ? replaceButton_ : findNext_)->SetDefault();
  Layout();
  RefreshControls();
}

// When the rules take nothing from the selection, the controls stay as they are. Otherwise the
// find text is shown selected, so that typing replaces it.
void CFindRepDialog::PrepareFromSelection() {
  if (!rules_.PrepareFromSelection()) return;
  ShowInUse();
  find_->SelectAll();
  range_->SetLabel(wxString::FromUTF8(rules_.Range().description));
  RefreshControls();
}

// Raising both flags makes each format dialog start from the text selection, if there is one, the
// next time it opens.
void CFindRepDialog::ShowFind() {
  findFormatFromSelection = replaceFormatFromSelection = true;
  PrepareFromSelection();
  SetLayout(false);
  Show();
  Raise();
  find_->SetFocus();
}

// With takeSelection false, the two flags and the typed text are left alone. The focus goes to the
// find combo if it is empty, otherwise to the replacement.
void CFindRepDialog::ShowReplace(bool takeSelection) {
  if (takeSelection) {
    findFormatFromSelection = replaceFormatFromSelection = true;
    PrepareFromSelection();
  }
  SetLayout(true);
  Show();
  Raise();
  (find_->GetValue().empty() ? find_ : replace_)->SetFocus();
}

void CFindRepDialog::OnFindNext() {
  rules_.OnFindNext();
  FillHistory(find_, rules_.FindHistory());
}

void CFindRepDialog::SetStatus(const std::string& text) { status_->SetLabel(wxString::FromUTF8(text)); }

void CFindRepDialog::ReadControls() {
  if (filling_) return;
  FindCriteria& criteria = rules_.Criteria();
  // A text set aside (its box cleared) is not the combo's.
  const std::string findText = criteria.useFindText ? find_->GetValue().utf8_string() : criteria.findText;
  // Compared before the criteria are overwritten below. The replacement text takes no part: typing
  // one updates the criteria without CriteriaChanged(), while ticking Match case calls it.
  const bool changed = findText != criteria.findText || matchCase_->GetValue() != criteria.matchCase ||
                       wholeWord_->GetValue() != criteria.wholeWord;
  criteria.findText = findText;
  if (criteria.useReplaceText) criteria.replaceText = replace_->GetValue().utf8_string();
  criteria.matchCase = matchCase_->GetValue();
  criteria.wholeWord = wholeWord_->GetValue();
  if (changed) rules_.CriteriaChanged();
  RefreshControls();
}

// The Replace button stays enabled in the Find layout, where it only opens the Replace layout.
// SetValue() sends no checkbox event, so unticking Whole words here does not lead back into
// ReadControls().
void CFindRepDialog::RefreshControls() {
  findNext_->Enable(rules_.FindNextEnabled());
  replaceButton_->Enable(!replaceLayout || rules_.ReplaceEnabled());
  replaceAll_->Enable(rules_.ReplaceEnabled());
  const bool wordText = rules_.WholeWordEnabled();
  if (!wordText) wholeWord_->SetValue(false);
  wholeWord_->Enable(wordText);
}

void CFindRepDialog::FillHistory(wxComboBox* combo, const std::deque<std::string>& history) {
  // Emptying the list clears the text on some toolkits: that is no change
  // of the criteria.
  filling_ = true;
  // Saved before Clear() and put back once the entries are added, so that refilling the list does
  // not lose what the user typed.
  const wxString text = combo->GetValue();
  combo->Clear();
  for (const std::string& entry : history) combo->Append(wxString::FromUTF8(entry));
  combo->ChangeValue(text);
  filling_ = false;
}
