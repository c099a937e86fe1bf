#pragma once
// The layout shared by the dialogs that ask for one line of text: a label,
// the entry, OK and Cancel.
#include <wx/dialog.h>
#include <wx/textctrl.h>

// Lays the dialog out and returns its entry.
wxTextCtrl* layOutEntryDialog(wxDialog* dialog, const wxString& label, const wxString& value, long entryStyle);
