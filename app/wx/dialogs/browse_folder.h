#pragma once
// The folder picker.
#include <string>

#include <wx/string.h>

class wxWindow;

// Starts in `*folder`; on OK puts the chosen folder there and returns true.
bool browseForFolder(wxWindow* owner, const wxString& title, std::string* folder);
