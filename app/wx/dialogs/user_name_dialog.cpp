#include "wx/dialogs/user_name_dialog.h"

#include "wx/dialogs/entry_dialog.h"
#include "wx/base/window_place.h"

CUserNameDialog::CUserNameDialog(wxWindow* parent, const wxString& name)
    : wxDialog(parent, wxID_ANY, "User Name") {
  text_ = layOutEntryDialog(this, "Your name, recorded as the author of your changes:", name, 0);
  restoreWindowPosition("UserName", this);
}

CUserNameDialog::~CUserNameDialog() { saveWindowPosition("UserName", this); }
