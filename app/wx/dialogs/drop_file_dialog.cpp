/*
 * Asks through three radio buttons what to do with a PDF file. The constructor sets the button for
 * the given choice, and GetChoice turns the set button back into a choice value.
 */
#include "wx/dialogs/drop_file_dialog.h"

#include <filesystem>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"

namespace {

constexpr const char* kDropFileWindowKey = "DropFileDialog";

}  // namespace

CDropFileDialog::CDropFileDialog(wxWindow* parent, const std::string& path, int choice)
    : wxDialog(parent, wxID_ANY, "New Document") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // Shows the last part of the path, without its folders.
  const std::string name = std::filesystem::path(path).filename().string();
  column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(name)), 0, wxLEFT | wxRIGHT | wxTOP, 12);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "What do you want to do?");
  const char* labels[3] = {"&Open the PDF", "&Insert the PDF into the current document",
                           "&Place a page from the PDF onto the current page"};
  for (int i = 0; i < 3; ++i) {
    // wxRB_GROUP on the first button starts a group that the next two join, so setting one clears
    // the others.
    actions_[i] = new wxRadioButton(group->GetStaticBox(), wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize,
                                    i == 0 ? wxRB_GROUP : 0);
    group->Add(actions_[i], 0, wxALL, 4);
  }
  // Values below kDropOpen also select the first action.
  if (choice <= kDropOpen) actions_[0]->SetValue(true);
  if (choice == kDropInsert) actions_[1]->SetValue(true);
  if (choice == kDropPlace) actions_[2]->SetValue(true);
  column->Add(group, 0, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  restoreWindowPosition(kDropFileWindowKey, this);
}

CDropFileDialog::~CDropFileDialog() { saveWindowPosition(kDropFileWindowKey, this); }

// The button's index is added to kDropOpen, so the open, insert and place constants must be
// consecutive and in the order of the labels.
int CDropFileDialog::GetChoice() const {
  for (int i = 0; i < 3; ++i)
    if (actions_[i]->GetValue()) return kDropOpen + i;
  return kDropNothing;
}
