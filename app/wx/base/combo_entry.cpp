/*
 * Both lookups are case-sensitive, so an entry that differs from the text only in case does not
 * match and the search falls through to the stripped name.
 */
#include "wx/base/combo_entry.h"

#include <wx/combobox.h>

#include "shell/text_format_rules.h"

void selectComboEntry(wxComboBox* combo, const std::string& text) {
  int found = combo->FindString(wxString::FromUTF8(text), true);
  if (found != wxNOT_FOUND) {
    combo->SetSelection(found);
    return;
  }
  const std::string stripped = stripFontPrefix(text);
  found = combo->FindString(wxString::FromUTF8(stripped), true);
  if (found != wxNOT_FOUND) combo->SetSelection(found);
  else combo->SetValue(wxString::FromUTF8(stripped));
}
