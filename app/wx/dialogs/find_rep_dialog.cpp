#include "wx/dialogs/find_rep_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "analysis/layout/layout_doc.h"
#include "wx/dialogs/find_format_dialog.h"
#include "wx/dialogs/search_range_dialog.h"
#include "shell/app_profile.h"
#include "wx/base/window_place.h"

CFindRepDialog::CFindRepDialog(wxWindow* parent, FoundTextHost* host)
    : wxDialog(parent, wxID_ANY, "Find"), rules_(host) {
  find_ = new wxComboBox(this, wxID_ANY);
  replace_ = new wxComboBox(this, wxID_ANY);
  replaceLabel_ = new wxStaticText(this, wxID_ANY, "R&eplace:");
  matchCase_ = new wxCheckBox(this, wxID_ANY, "Match &case");
  wholeWord_ = new wxCheckBox(this, wxID_ANY, "&Whole words");
  findNext_ = new wxButton(this, wxID_ANY, "&Find Next");
  replaceButton_ = new wxButton(this, wxID_ANY, "&Replace >>");
  replaceAll_ = new wxButton(this, wxID_ANY, "Replace &All...");
  auto* rangeButton = new wxButton(this, wxID_ANY, "&Search Range...");
  auto* formatButton = new wxButton(this, wxID_ANY, "F&ormat...");
  format_ = new wxStaticText(this, wxID_ANY, "");
  auto* close = new wxButton(this, wxID_CANCEL, "Close");
  range_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(rules_.Range().description));
  status_ = new wxStaticText(this, wxID_ANY, "");
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Fi&nd:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(find_, 1, wxEXPAND);
  grid->Add(replaceLabel_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(replace_, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (wxButton* button : {findNext_, replaceButton_, replaceAll_, formatButton, rangeButton, close}) buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(grid, 0, wxEXPAND | wxBOTTOM, 8);
  left->Add(matchCase_, 0, wxBOTTOM, 4);
  left->Add(wholeWord_, 0, wxBOTTOM, 4);
  left->Add(format_, 0, wxEXPAND | wxBOTTOM, 4);
  left->Add(range_, 0, wxEXPAND | wxBOTTOM, 4);
  left->Add(status_, 0, wxEXPAND);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(left, 1, wxEXPAND | wxALL, 10);
  row->Add(buttons, 0, wxALL, 10);
  SetSizerAndFit(row);
  SetEscapeId(wxID_CANCEL);
  find_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
  find_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ReadControls(); });
  replace_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
  matchCase_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); });
  wholeWord_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); });
  findNext_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); });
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
    FindCriteria& criteria = rules_.Criteria();
    CFindRepFormatDialog dialog(this, criteria.findFont, criteria.findSize);
    if (dialog.ShowModal() != wxID_OK) return;
    criteria.findFont = dialog.GetFontName();
    criteria.findSize = dialog.GetSize();
    rules_.CriteriaChanged();
    format_->SetLabel(wxString::FromUTF8(rules_.FindFormatSummary()));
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
  rules_.LoadSettings(appProfile());
  FillHistory(find_, rules_.FindHistory());
  FillHistory(replace_, rules_.ReplaceHistory());
  matchCase_->SetValue(rules_.Criteria().matchCase);
  wholeWord_->SetValue(rules_.Criteria().wholeWord);
  SetLayout(false);
  RefreshControls();
  restoreWindowPosition("FindReplaceDialog", this);
}

CFindRepDialog::~CFindRepDialog() {
  rules_.SaveSettings(appProfile());
  saveWindowPosition("FindReplaceDialog", this);
}

void CFindRepDialog::SetLayout(bool replace) {
  replaceLayout = replace;
  SetTitle(replace ? "Replace" : "Find");
  replaceButton_->SetLabel(replace ? "&Replace" : "&Replace >>");
  for (wxWindow* window : {static_cast<wxWindow*>(replace_), static_cast<wxWindow*>(replaceLabel_),
                           static_cast<wxWindow*>(replaceAll_)})
    window->Show(replace);
  (replace ? replaceButton_ : findNext_)->SetDefault();
  Layout();
  RefreshControls();
}

void CFindRepDialog::PrepareFromSelection() {
  if (!rules_.PrepareFromSelection()) return;
  filling_ = true;
  find_->SetValue(wxString::FromUTF8(rules_.Criteria().findText));
  filling_ = false;
  find_->SelectAll();
  range_->SetLabel(wxString::FromUTF8(rules_.Range().description));
  RefreshControls();
}

void CFindRepDialog::ShowFind(bool takeSelection) {
  if (takeSelection) PrepareFromSelection();
  SetLayout(false);
  Show();
  Raise();
  find_->SetFocus();
}

void CFindRepDialog::ShowReplace(bool takeSelection) {
  if (takeSelection) PrepareFromSelection();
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
  const std::string findText = find_->GetValue().utf8_string();
  const bool changed = findText != criteria.findText || matchCase_->GetValue() != criteria.matchCase ||
                       wholeWord_->GetValue() != criteria.wholeWord;
  criteria.findText = findText;
  criteria.replaceText = replace_->GetValue().utf8_string();
  criteria.matchCase = matchCase_->GetValue();
  criteria.wholeWord = wholeWord_->GetValue();
  if (changed) rules_.CriteriaChanged();
  RefreshControls();
}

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
  const wxString text = combo->GetValue();
  combo->Clear();
  for (const std::string& entry : history) combo->Append(wxString::FromUTF8(entry));
  combo->ChangeValue(text);
  filling_ = false;
}
