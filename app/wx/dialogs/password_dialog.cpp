#include "wx/dialogs/password_dialog.h"

#include "wx/dialogs/entry_dialog.h"

PasswordDlg::PasswordDlg(wxWindow* parent, const wxString& prompt)
    : wxDialog(parent, wxID_ANY, "Password") {
  text_ = layOutEntryDialog(this, prompt, wxEmptyString, wxTE_PASSWORD);
}
