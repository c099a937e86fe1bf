/*
 * Stacks a label, a text entry and the OK and Cancel buttons in one column, fits the dialog around
 * them and returns the entry, already focused, for the caller to read.
 */
#include "wx/dialogs/entry_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxTextCtrl* layOutEntryDialog(wxDialog* dialog, const wxString& label, const wxString& value, long entryStyle) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(dialog, wxID_ANY, label), 0, wxALL, 10);
  auto* entry = new wxTextCtrl(dialog, wxID_ANY, value, wxDefaultPosition, wxSize(320, -1), entryStyle);
  column->Add(entry, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  column->Add(dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  dialog->SetSizerAndFit(column);
  entry->SetFocus();
  return entry;
}
