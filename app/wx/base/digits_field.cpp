/*
 * Builds a text control whose character handler decides which keys reach it.
 */
#include "wx/base/digits_field.h"

#include <wx/textctrl.h>

wxTextCtrl* makeDigitsField(wxWindow* parent, const wxString& value, unsigned long maxLength) {
  auto* field = new wxTextCtrl(parent, wxID_ANY, value);
  field->SetMaxLength(maxLength);
  field->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    const int key = event.GetUnicodeKey();
    const bool typed = key != WXK_NONE && key >= WXK_SPACE && key != WXK_DELETE;
    // Skip passes the key on to the control; a plain 'a' is not skipped and so is never inserted.
    if (!typed || event.AltDown() || event.ControlDown() || (key >= '0' && key <= '9')) event.Skip();
  });
  return field;
}
