/*
 * Stacks the name, the line, the version and an OK button in one column, with fonts taken from the
 * base class.
 */
#include "wx/dialogs/about_box.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/product_version.h"

CAboutBox::CAboutBox(float version, wxWindow* parent) : CHeadedDialog(version, parent, "About Folvo") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* name = new wxStaticText(this, wxID_ANY, "Folvo");
  name->SetFont(titleFont_);
  column->Add(name, 0, wxALL, 10);
  auto* line = new wxStaticText(this, wxID_ANY, "Edit PDF documents in place and export their content.");
  line->SetFont(lineFont_);
  column->Add(line, 0, wxLEFT | wxRIGHT, 10);
  // The parameter `version` hides the inherited accessor, hence `this->`.
  column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(aboutVersionText(this->version()))), 0, wxALL,
              10);
  column->Add(CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
  // Fitting comes last, so it measures the texts in their final fonts.
  SetSizerAndFit(column);
}
