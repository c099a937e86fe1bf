#pragma once
// A text field that takes digits only. Unlike the framework's digits
// validator it lets keys held with Alt or Control through, so that the
// dialog's mnemonics and the editing keys work while the field has the
// focus.
#include <wx/string.h>

class wxTextCtrl;
class wxWindow;

// A field of at most `maxLength` digits showing `value`.
wxTextCtrl* makeDigitsField(wxWindow* parent, const wxString& value, unsigned long maxLength = 9);
