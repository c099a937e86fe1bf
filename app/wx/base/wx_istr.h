#pragma once
// The toolkit's 16-bit texts in the window toolkit's strings and back.
#include <string>

#include <wx/string.h>

wxString wxFromIstr(const std::u16string& text);
std::u16string istrFromWx(const wxString& text);
