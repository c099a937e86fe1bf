#include "wx/dialogs/drop_file_dialog.h"

#include <wx/sizer.h>

#include "shell/prompt.h"

CDropFileDialog::CDropFileDialog(wxWindow* parent, int choice) : wxDialog(parent, wxID_ANY, "New Document") {
  const wxString choices[] = {"&Open the PDF", "&Insert the PDF into the current document",
                              "&Place a page from the PDF onto the current page"};
  actions_ = new wxRadioBox(this, wxID_ANY, "What do you want to do?", wxDefaultPosition, wxDefaultSize, 3, choices, 1,
                            wxRA_SPECIFY_COLS);
  actions_->SetSelection(choice == kDropInsert ? 1 : choice == kDropPlace ? 2 : 0);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(actions_, 0, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
}

int CDropFileDialog::GetChoice() const { return kDropOpen + actions_->GetSelection(); }
