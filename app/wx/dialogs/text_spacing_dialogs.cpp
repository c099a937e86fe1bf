/*
 * Builds small modal windows that show text spacing and size values and take new ones. Each
 * constructor lays out its rows through shared helpers, which also restore the window's place by
 * key, and then focuses and selects the box to be typed over. The typed text is handed on as it
 * stands to a rules object or to a check run on OK, since no number is parsed here. The line
 * spacing window also talks to its rules while it is open and refills its controls from them.
 */
#include "wx/dialogs/text_spacing_dialogs.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/prompt.h"
#include "shell/string_table.h"
#include "shell/text_spacing_rules.h"
#include "wx/base/window_place.h"

namespace {

// A row: a label, a box and the unit after it.
wxTextCtrl* addBoxRow(wxDialog* dialog, wxFlexGridSizer* grid, int id, const char* label, const char* unit,
                      const std::string& text, wxStaticText** unitText = nullptr) {
  auto* box = new wxTextCtrl(dialog, id, wxString::FromUTF8(text), wxDefaultPosition, wxSize(90, -1));
  auto* after = new wxStaticText(dialog, wxID_ANY, unit);
  grid->Add(new wxStaticText(dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(box, 0);
  grid->Add(after, 0, wxALIGN_CENTER_VERTICAL);
  // Handed out only to a caller that changes the unit later, as Line Spacing does with its mode.
  if (unitText) *unitText = after;
  return box;
}

void finish(wxDialog* dialog, wxSizer* content, const char* key) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(content, 0, wxALL, 12);
  column->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  dialog->SetSizerAndFit(column);
  // The place is restored after the sizer has fitted the window, so the window already has its
  // size. A null key skips this step.
  if (key) restoreWindowPosition(key, dialog);
}

std::string textOf(const wxTextCtrl* box) { return box->GetValue().utf8_string(); }

}  // namespace

CLetterSpacingDialog::CLetterSpacingDialog(wxWindow* parent, LetterSpacingRules* rules)
    : wxDialog(parent, wxID_ANY, "Letter Spacing"), rules_(rules) {
  auto* grid = new wxFlexGridSizer(3, 6, 6);
  letter_ = addBoxRow(this, grid, 1003, "Letter &Spacing:", "em/1000", rules->LetterText());
  word_ = addBoxRow(this, grid, 1005, "&Word Spacing*:", "em/1000", rules->WordText());
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(grid);
  auto* note = new wxStaticText(this, wxID_ANY, "(*Ignored for justified text)");
  note->Disable();
  content->Add(note, 0, wxTOP, 6);
  finish(this, content, "LetterSpacing");
  letter_->SetFocus();
  letter_->SelectAll();
  // Skipping the event lets wxDialog's own OK handling close the window; no result is looked at
  // here, so OK closes it whatever was typed.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    rules_->Ok(textOf(letter_), textOf(word_));
    event.Skip();
  }, wxID_OK);
}

CLetterSpacingDialog::~CLetterSpacingDialog() { saveWindowPosition("LetterSpacing", this); }

CLeadingDialog::CLeadingDialog(wxWindow* parent, LeadingRules* rules)
    : wxDialog(parent, wxID_ANY, "Line Spacing"), rules_(rules) {
  auto* grid = new wxFlexGridSizer(3, 6, 6);
  const wxString modes[] = {"At least", "Exactly", "Multiple"};
  mode_ = new wxChoice(this, 763, wxDefaultPosition, wxDefaultSize, 3, modes);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Line Spacing:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(mode_, 0);
  // Fills the third column of the mode row, which has no unit; without it the value row would
  // begin in that cell.
  grid->AddSpacer(0);
  value_ = addBoxRow(this, grid, 1009, "", "lines", "", &unit_);
  finish(this, grid, "Leading");
  FillControls();
  // The rules take the new mode together with the text typed so far, and the refill then shows the
  // text and unit they answer with.
  mode_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    rules_->Collect(mode_->GetSelection(), textOf(value_));
    FillControls();
  });
  // Every keystroke reaches the rules, cut to its first 100 bytes.
  value_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (!filling_) rules_->OnValueChange(mode_->GetSelection(), textOf(value_).substr(0, 100));
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    rules_->Collect(mode_->GetSelection(), textOf(value_));
    event.Skip();
  }, wxID_OK);
}

CLeadingDialog::~CLeadingDialog() { saveWindowPosition("Leading", this); }

void CLeadingDialog::FillControls() {
  const LeadingRules::Shown shown = rules_->Fill();
  filling_ = true;
  // Without a mode the list shows no choice and the unit stays as it was; the box is emptied only
  // if the rules give no text either.
  if (shown.index != LeadingRules::kNone) {
    mode_->SetSelection(shown.index);
    // ChangeValue sends no text event, unlike SetValue, so filling the box is not taken for
    // typing.
    value_->ChangeValue(wxString::FromUTF8(shown.text));
    unit_->SetLabel(wxString::FromUTF8(shown.label));
  } else {
    mode_->SetSelection(wxNOT_FOUND);
    if (shown.text.empty()) value_->ChangeValue(wxEmptyString);
  }
  filling_ = false;
  value_->SetFocus();
  value_->SelectAll();
}

// Only the pointer to the position key is kept, so the key must outlive the window, as a string
// literal does.
CNumberDialog::CNumberDialog(wxWindow* parent, const NumberDialogText& kind, const std::string& text)
    : wxDialog(parent, wxID_ANY, kind.caption), positionKey_(kind.positionKey) {
  auto* grid = new wxFlexGridSizer(3, 6, 6);
  value_ = addBoxRow(this, grid, kind.box, kind.label, kind.unit, text);
  finish(this, grid, positionKey_);
  value_->SetFocus();
  value_->SelectAll();
  // emptyCancels is copied because `kind` is a reference that may be gone when OK is pressed.
  // Accept skips the event so that wxDialog closes; Refuse does not, which keeps the window open
  // for another try.
  Bind(wxEVT_BUTTON, [this, emptyCancels = kind.emptyCancels](wxCommandEvent& event) {
    switch (numberBoxOk(Text(), emptyCancels)) {
      case NumberBoxOk::Cancel: EndModal(wxID_CANCEL); return;
      case NumberBoxOk::Accept: event.Skip(); return;
      case NumberBoxOk::Refuse: break;
    }
    appPrompt().message({"Please enter a number.", loadStringA(kStrAppTitle), PromptIcon::Exclamation,
                         PromptButtons::Ok});
    value_->SetFocus();
  }, wxID_OK);
}

CNumberDialog::~CNumberDialog() {
  if (positionKey_) saveWindowPosition(positionKey_, this);
}

std::string CNumberDialog::Text() const { return textOf(value_); }
