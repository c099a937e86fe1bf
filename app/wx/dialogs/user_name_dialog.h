#pragma once
// The user-name entry: the name becomes the author of changes and notes.
#include <wx/dialog.h>
#include <wx/textctrl.h>

class CUserNameDialog : public wxDialog {
 public:
  CUserNameDialog(wxWindow* parent, const wxString& name);
  ~CUserNameDialog() override;
  wxString GetUserName() const { return text_->GetValue(); }

 private:
  void EnableOk();
  wxTextCtrl* text_;
};
