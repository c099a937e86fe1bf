/*
 * Edits a PrefsChoices record through one control for each setting. The constructor builds and
 * lays out the controls, ShowChoices fills them, and only then are the handlers bound. While the
 * dialog is open, the handlers enable dependent fields and settle the language; GetChoices gathers
 * a new record from the controls. Nothing is stored here, so a cancelled dialog has no effect on
 * the record passed in.
 */
#include "wx/dialogs/prefs_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "core/base/app_services.h"
#include "shell/app_tables.h"
#include "wx/base/window_place.h"

namespace {

constexpr const char* kWindowKey = "FolvoPrefsDialog";
// The position in this list is the number kept as changeColour, so 0 is red and 2 is blue;
// reordering the names would change the meaning of choices already made.
constexpr const char* kChangeColourNames[kChangeColourCount] = {"red", "green", "blue", "yellow", "orange", "purple"};

// The program folder, where the hyphenation patterns are installed.
std::string programFolder() {
  // The buffer is local, so the path is returned as a std::string copy. It is used only when
  // getProgramFolder returns 0.
  char folder[4096];
  return getProgramFolder(folder, sizeof folder) == 0 ? folder : "";
}

// Fills one row of the two-column grid. Either cell can hold any window, so a check box may stand
// where a label would.
void addRow(wxFlexGridSizer* grid, wxWindow* label, wxWindow* control) {
  grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(control, 0, wxEXPAND);
}

}  // namespace

CFolvoPrefsDialog::CFolvoPrefsDialog(wxWindow* parent, const PrefsChoices& choices)
    : wxDialog(parent, wxID_ANY, "Preferences") {
  hyphenation_ = new wxCheckBox(this, wxID_ANY, "Auto &hyphenation");
  ignoreUpperCase_ = new wxCheckBox(this, wxID_ANY, "Ignore words in &UPPERCASE");
  ignoreNumbers_ = new wxCheckBox(this, wxID_ANY, "Ignore words with &numbers");
  language_ = new wxChoice(this, wxID_ANY);
  // Entries go in table order, so the selected position is an index into kLanguages; the ruler
  // units below work the same way with kRulerUnits.
  for (const LanguageEntry& entry : kLanguages) language_->Append(entry.displayName);
  userName_ = new wxTextCtrl(this, wxID_ANY);
  // The limit counts characters, while GetChoices returns UTF-8, in which one character can take
  // several bytes.
  userName_->SetMaxLength(99);
  showChanges_ = new wxCheckBox(this, wxID_ANY, "&Show changed text in:");
  changeColour_ = new wxChoice(this, wxID_ANY);
  for (const char* name : kChangeColourNames) changeColour_->Append(name);
  autoSave_ = new wxCheckBox(this, wxID_ANY, "Save a &backup every:");
  minutes_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxTextValidator(wxFILTER_DIGITS));
  extendParas_ = new wxCheckBox(this, wxID_ANY, "E&xtend single-line paragraphs during editing");
  removeClips_ = new wxCheckBox(this, wxID_ANY, "Remo&ve redundant clipping paths");
  greekText_ = new wxCheckBox(this, wxID_ANY, "Show small text as &grey bars");
  rulerUnits_ = new wxChoice(this, wxID_ANY);
  for (const RulerUnit& unit : kRulerUnits) rulerUnits_->Append(unit.name);

  auto* grid = new wxFlexGridSizer(2, 6, 6);
  // The blank text fills the second cell. Without it every later control would move one cell along
  // and the pairs would break up.
  addRow(grid, hyphenation_, new wxStaticText(this, wxID_ANY, wxEmptyString));
  addRow(grid, ignoreUpperCase_, ignoreNumbers_);
  addRow(grid, new wxStaticText(this, wxID_ANY, "&Language:"), language_);
  addRow(grid, new wxStaticText(this, wxID_ANY, "User Na&me:"), userName_);
  addRow(grid, showChanges_, changeColour_);
  auto* interval = new wxBoxSizer(wxHORIZONTAL);
  interval->Add(minutes_, 1);
  interval->Add(new wxStaticText(this, wxID_ANY, "minutes"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  // This row is added directly because its second cell is a sizer, and addRow takes windows only.
  grid->Add(autoSave_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(interval, 0, wxEXPAND);
  addRow(grid, new wxStaticText(this, wxID_ANY, "&Ruler Units:"), rulerUnits_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 12);
  column->Add(extendParas_, 0, wxLEFT | wxRIGHT, 12);
  column->Add(removeClips_, 0, wxALL, 12);
  column->Add(greekText_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);

  // OnLanguage hands this value on as the language chosen before, so it must start as the one the
  // dialog opens with.
  acceptedLanguage_ = choices.language;
  ShowChoices(choices);
  language_->Bind(wxEVT_CHOICE, &CFolvoPrefsDialog::OnLanguage, this);
  showChanges_->Bind(wxEVT_CHECKBOX, &CFolvoPrefsDialog::OnShowChanges, this);
  autoSave_->Bind(wxEVT_CHECKBOX, &CFolvoPrefsDialog::OnAutoSave, this);
  // OK closes without the validators' check (anything but digits typed
  // for the interval counts as its default).
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
  restoreWindowPosition(kWindowKey, this);
}

CFolvoPrefsDialog::~CFolvoPrefsDialog() { saveWindowPosition(kWindowKey, this); }

// Setting controls from code sends no check box or choice events, so the fields that depend on a
// check box are enabled here as well as in the handlers.
void CFolvoPrefsDialog::ShowChoices(const PrefsChoices& choices) {
  hyphenation_->SetValue(choices.hyphenation);
  ignoreUpperCase_->SetValue(choices.ignoreUpperCase);
  ignoreNumbers_->SetValue(choices.ignoreNumbers);
  // The language and the ruler unit are passed on without a range check, so the caller must give a
  // position in the list or wxNOT_FOUND.
  language_->SetSelection(choices.language);
  userName_->ChangeValue(wxString::FromUTF8(choices.userName));
  showChanges_->SetValue(choices.showChanges);
  // A colour outside the list selects nothing, and GetChoices then returns wxNOT_FOUND, which is
  // -1, rather than the number that came in.
  changeColour_->SetSelection(choices.changeColour >= 0 && choices.changeColour < kChangeColourCount
                                  ? choices.changeColour
                                  : wxNOT_FOUND);
  changeColour_->Enable(choices.showChanges);
  autoSave_->SetValue(choices.doAutoSave);
  minutes_->ChangeValue(choices.minutes);
  minutes_->Enable(choices.doAutoSave);
  extendParas_->SetValue(choices.extendSingleLineParas);
  removeClips_->SetValue(choices.removeRedundantClips);
  rulerUnits_->SetSelection(choices.rulerUnit);
  greekText_->SetValue(choices.greekText);
}

// Disabled fields are read too: the colour and the minutes come back even when their check boxes
// are off, so a setting is not lost by switching it off.
PrefsChoices CFolvoPrefsDialog::GetChoices() const {
  PrefsChoices choices;
  choices.hyphenation = hyphenation_->GetValue();
  choices.ignoreUpperCase = ignoreUpperCase_->GetValue();
  choices.ignoreNumbers = ignoreNumbers_->GetValue();
  choices.language = language_->GetSelection();
  choices.userName = userName_->GetValue().utf8_string();
  choices.showChanges = showChanges_->GetValue();
  choices.changeColour = changeColour_->GetSelection();
  choices.doAutoSave = autoSave_->GetValue();
  choices.minutes = minutes_->GetValue().utf8_string();
  choices.extendSingleLineParas = extendParas_->GetValue();
  choices.removeRedundantClips = removeClips_->GetValue();
  choices.rulerUnit = rulerUnits_->GetSelection();
  choices.greekText = greekText_->GetValue();
  return choices;
}

void CFolvoPrefsDialog::OnLanguage(wxCommandEvent&) {
  // chooseLanguage gets the new pick and the last accepted one, and its result becomes both the
  // accepted language and the selection. If entry 3 is picked but 0 comes back, the list returns
  // to 0.
  acceptedLanguage_ = chooseLanguage(programFolder(), language_->GetSelection(), acceptedLanguage_);
  language_->SetSelection(acceptedLanguage_);
}

void CFolvoPrefsDialog::OnShowChanges(wxCommandEvent&) { changeColour_->Enable(showChanges_->GetValue()); }

void CFolvoPrefsDialog::OnAutoSave(wxCommandEvent&) {
  const bool on = autoSave_->GetValue();
  // The field is enabled first because a disabled control cannot take the focus. Its text is then
  // selected so that typing replaces the old interval.
  minutes_->Enable(on);
  if (!on) return;
  minutes_->SelectAll();
  minutes_->SetFocus();
}
