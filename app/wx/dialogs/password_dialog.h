#pragma once
// The password entry asked for while a protected document opens.
#include <wx/dialog.h>
#include <wx/textctrl.h>

class PasswordDlg : public wxDialog {
 public:
  PasswordDlg(wxWindow* parent, const wxString& prompt);
  wxString GetPassword() const { return text_->GetValue(); }

 private:
  wxTextCtrl* text_;
};
