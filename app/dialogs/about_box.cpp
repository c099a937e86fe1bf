/*
 * Stacks three texts and an OK button in one sizer and then fits the dialog to them, so a control
 * added later has to join the column before SetSizerAndFit measures it.
 */
#include "dialogs/about_box.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/product_version.h"

CAboutBox::CAboutBox(float version, wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Folvo") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, "Folvo"), 0, wxALL, 10);
  column->Add(new wxStaticText(this, wxID_ANY, "Edit PDF documents in place and export their content."), 0,
              wxLEFT | wxRIGHT, 10);
  column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(aboutVersionText(version))), 0, wxALL, 10);
  column->Add(CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(column);
}
