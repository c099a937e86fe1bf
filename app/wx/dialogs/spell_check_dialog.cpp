/*
 * Walks the user through suspect words, with SpellCheckRules doing the checking. An answer runs
 * one of the rules' actions and passes its result to ShowSuspect, which closes the dialog, shows
 * the next word, or continues a search that is still under way. Long searches run in slices:
 * ShowSearching starts a one-shot timer, the timer resumes the rules with a fresh time limit, and
 * ShowSuspect decides again. The rules outlive the dialog, so the destructor must take back the
 * callbacks set on them.
 */
#include "wx/dialogs/spell_check_dialog.h"

#include <chrono>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/app_context.h"
#include "shell/spell_language.h"
#include "wx/base/window_place.h"

CSpellCheckDialog::CSpellCheckDialog(wxWindow* parent, SpellCheckRules& rules)
    : wxDialog(parent, wxID_ANY, "Spelling"), rules_(rules) {
  suspect_ = new wxStaticText(this, wxID_ANY, "");
  status_ = new wxStaticText(this, wxID_ANY, "");
  changeTo_ = new wxTextCtrl(this, wxID_ANY);
  suggestions_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 140));
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(this, wxID_ANY, "S&uspect:"));
  left->Add(suspect_, 0, wxEXPAND | wxBOTTOM, 4);
  left->Add(status_, 0, wxEXPAND | wxBOTTOM, 8);
  left->Add(new wxStaticText(this, wxID_ANY, "Change &To:"));
  left->Add(changeTo_, 0, wxEXPAND | wxBOTTOM, 8);
  left->Add(new wxStaticText(this, wxID_ANY, "&Suggestions:"));
  left->Add(suggestions_, 1, wxEXPAND | wxBOTTOM, 8);
  left->Add(new wxStaticText(this, wxID_ANY, "&Language: " + wxString::FromUTF8(spellLanguageName(getAppContext()))));
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  const auto button = [&](const char* label, std::function<bool()> run) {
    auto* b = new wxButton(this, wxID_ANY, label);
    answers_.push_back(b);
    // `run` is captured by copy, as the parameter is gone when the button is pressed; its result
    // becomes the `more` of ShowSuspect.
    b->Bind(wxEVT_BUTTON, [this, run](wxCommandEvent&) { ShowSuspect(run()); });
    buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
    return b;
  };
  ignore_ = button("&Ignore", [this] { return rules_.Ignore(); });
  button("I&gnore All", [this] { return rules_.IgnoreAll(); });
  button("&Add", [this] { return rules_.Add(); });
  change_ = button("&Change", [this] { return rules_.Change(changeTo_->GetValue().utf8_string()); });
  changes_ = {change_,
              button("Change A&ll", [this] { return rules_.ChangeAll(changeTo_->GetValue().utf8_string()); })};
  answers_.insert(answers_.end(), {changeTo_, suggestions_});
  // A replacement typed makes Change the default button.
  changeTo_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (change_->IsEnabled()) change_->SetDefault();
  });
  close_ = new wxButton(this, wxID_CANCEL, "Close");
  buttons->Add(close_, 0, wxEXPAND);
  // ChangeValue raises no text event, so picking a suggestion does not make Change the default as
  // typing does.
  suggestions_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { changeTo_->ChangeValue(event.GetString()); });
  suggestions_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
    changeTo_->ChangeValue(event.GetString());
    ShowSuspect(rules_.Change(event.GetString().utf8_string()));
  });
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(left, 1, wxEXPAND | wxALL, 10);
  row->Add(buttons, 0, wxALL, 10);
  SetSizerAndFit(row);
  restoreWindowPosition("SpellCheckDialog", this);
  nextStep_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // The limit has to be renewed before each Resume, since the one from the last step has already
    // passed.
    rules_.pauseBeforeWord = SearchStep();
    ShowSuspect(rules_.Resume());
  });
  rules_.onStatus = [this](const std::string& text) {
    status_->SetLabel(wxString::FromUTF8(text));
    // Painted at once, because the rules report while they are working and the event loop cannot
    // paint until they return.
    status_->Update();
  };
  // True skips the test for a finished check, so the constructor does not take the closing branch
  // before the dialog is modal.
  ShowSuspect(true);
}

// A search stopped by Escape or Close ends there.
CSpellCheckDialog::~CSpellCheckDialog() {
  rules_.Stop();
  // The callback uses this dialog's status_ and would dangle. A leftover pauseBeforeWord would
  // have an expired limit and answer true every time.
  rules_.onStatus = nullptr;
  rules_.pauseBeforeWord = nullptr;
  saveWindowPosition("SpellCheckDialog", this);
}

// Twenty steps a second keep keys and paints prompt.
std::function<bool()> CSpellCheckDialog::SearchStep() {
  // The end is fixed when the step is made: the returned test says false for 50 ms and true from
  // then on.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  return [end] { return std::chrono::steady_clock::now() >= end; };
}

void CSpellCheckDialog::EnableAnswers(bool enable) {
  for (wxWindow* answer : answers_) answer->Enable(enable);
  // A document that forbids editing is checked without changes.
  for (wxWindow* change : changes_) change->Enable(enable && rules_.MayChange());
}

// The next step runs from a timer: the window's input (Escape, Close) and
// paints are served before it. (A step queued as a pending event would run
// at once, as the pending events are served until none is left.)
void CSpellCheckDialog::ShowSearching() {
  EnableAnswers(false);
  suspect_->SetLabel("");
  status_->SetLabel(wxString::FromUTF8(rules_.Status()));
  // The control that had the focus may just have been disabled; Close is not among the answers and
  // can still take keys.
  close_->SetFocus();
  nextStep_.StartOnce(1);
}

void CSpellCheckDialog::ShowSuspect(bool more) {
  // False from an action is not enough to close: unless the rules are also finished, the current
  // state is shown again.
  if (!more && rules_.Finished()) {
    if (IsModal()) EndModal(wxID_OK);
    return;
  }
  if (rules_.Searching()) {
    ShowSearching();
    return;
  }
  EnableAnswers(true);
  suspect_->SetLabel(wxString::FromUTF8(rules_.Suspect()));
  status_->SetLabel(wxString::FromUTF8(rules_.Status()));
  suggestions_->Clear();
  for (const std::string& word : rules_.Suggestions()) suggestions_->Append(wxString::FromUTF8(word));
  if (!rules_.Suggestions().empty()) suggestions_->SetSelection(0);
  // The best guess is the first suggestion; with none, the field is emptied so that the last
  // word's replacement does not stay.
  changeTo_->ChangeValue(rules_.Suggestions().empty() ? wxString() : wxString::FromUTF8(rules_.Suggestions().front()));
  changeTo_->SetFocus();
  changeTo_->SelectAll();
  // Enter ignores the word until a replacement is typed, which makes Change the default.
  ignore_->SetDefault();
}
