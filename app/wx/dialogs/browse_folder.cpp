/*
 * Runs the picker modally, with the path in UTF-8 both ways; cancelling leaves `*folder` as it
 * was.
 */
#include "wx/dialogs/browse_folder.h"

#include <wx/dirdlg.h>

bool browseForFolder(wxWindow* owner, const wxString& title, std::string* folder) {
  wxDirDialog dialog(owner, title, wxString::FromUTF8(*folder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  *folder = dialog.GetPath().utf8_string();
  return true;
}
