#pragma once
// The password entry: asked while a protected document opens (after a
// refused password it also says "Not recognised - please try again") and
// for the security settings' master password.
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class PasswordDlg : public wxDialog {
 public:
  // `failedAttempts`: how many passwords were refused before this one.
  PasswordDlg(int failedAttempts, wxWindow* parent);
  ~PasswordDlg() override;
  // A caption and a prompt in place of "Password" and "A password is
  // required to view this document"; empty ones keep those.
  void SetTexts(const wxString& caption, const wxString& prompt);
  wxString GetPassword() const { return password_->GetValue(); }

 private:
  void OnInitDialog();
  int failedAttempts_;
  wxStaticText* prompt_;
  wxStaticText* refused_;
  wxTextCtrl* password_;
};
