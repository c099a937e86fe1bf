/*
 * Asks for a password in a masked field, with a line about a refused attempt shown only when
 * failedAttempts is above 0. SetTexts can change the wording after construction, and GetPassword
 * reads the field itself, so the dialog must still exist then.
 */
#include "wx/dialogs/password_dialog.h"

#include <wx/sizer.h>

#include "wx/base/window_place.h"

namespace {

constexpr int kIdPassword = 970;
constexpr int kIdRefused = 1017;
const char* const kPositionKey = "PasswordDialog";

}  // namespace

PasswordDlg::PasswordDlg(int failedAttempts, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Password"), failedAttempts_(failedAttempts) {
  prompt_ = new wxStaticText(this, wxID_ANY, "A password is required to view this document");
  password_ = new wxTextCtrl(this, kIdPassword, wxEmptyString, wxDefaultPosition, wxSize(260, -1), wxTE_PASSWORD);
  refused_ = new wxStaticText(this, kIdRefused, "Not recognised - please try again");
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(prompt_, 0, wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(password_, 0, wxEXPAND | wxALL, 12);
  column->Add(refused_, 0, wxLEFT | wxRIGHT, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  // The fit is made while the refused line still counts as shown; OnInitDialog hides it afterwards
  // if it is not needed.
  SetSizerAndFit(column);
  OnInitDialog();
  restoreWindowPosition(kPositionKey, this);
}

PasswordDlg::~PasswordDlg() { saveWindowPosition(kPositionKey, this); }

void PasswordDlg::OnInitDialog() {
  refused_->Show(failedAttempts_ > 0);
  password_->SetFocus();
}

void PasswordDlg::SetTexts(const wxString& caption, const wxString& prompt) {
  if (!caption.empty()) SetTitle(caption);
  if (!prompt.empty()) prompt_->SetLabel(prompt);
  // The window was sized for the first prompt, so it is fitted again to the new text.
  GetSizer()->Fit(this);
}
