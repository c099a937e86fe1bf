/*
 * Shows the print choices held in a CFolvoPrintDialog and writes them back on request. The
 * constructor only reads the record, bringing the page numbers into its limits; Apply copies the
 * controls back, so a caller that skips it after a cancel leaves the record untouched. The page
 * setup behind Properties works on the shared printSettings() instead and does not wait for Apply.
 */
#include "wx/dialogs/print_dialog_window.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/print_settings.h"

PrintDialogWindow::PrintDialogWindow(wxWindow* parent, const CFolvoPrintDialog& dialog)
    : wxDialog(parent, wxID_ANY, "Print") {
  // A maxPage below minPage is raised to it, which keeps the bounds valid for std::clamp. With
  // limits 1 to 10, a fromPage of 0 shows as 1 and a toPage of 25 as 10.
  const int first = dialog.minPage, last = std::max(dialog.maxPage, dialog.minPage);
  const bool pageNumbers = !(dialog.flags & PD_NOPAGENUMS);
  auto* range = new wxFlexGridSizer(2, 6, 6);
  all_ = new wxRadioButton(this, wxID_ANY, "&All", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  current_ = new wxRadioButton(this, wxID_ANY, "C&urrent page");
  range_ = new wxRadioButton(this, wxID_ANY, "Pa&ges");
  from_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, first, last,
                         std::clamp(dialog.fromPage, first, last));
  to_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, first, last,
                       std::clamp(dialog.toPage, first, last));
  // PD_NOPAGENUMS turns off the page range and both its fields together; the other two choices
  // stay available.
  range_->Enable(pageNumbers);
  from_->Enable(pageNumbers);
  to_->Enable(pageNumbers);
  // The three conditions exclude each other and cover every case, so exactly one button is chosen.
  // currentPage wins when allPages is set as well.
  all_->SetValue(dialog.allPages && !dialog.currentPage);
  current_->SetValue(dialog.currentPage != 0);
  range_->SetValue(!dialog.allPages && !dialog.currentPage);
  range->Add(all_);
  // An empty cell in the second column keeps the next button at the start of its own row.
  range->AddSpacer(0);
  range->Add(current_);
  range->AddSpacer(0);
  range->Add(range_);
  auto* fromTo = new wxBoxSizer(wxHORIZONTAL);
  fromTo->Add(from_);
  fromTo->Add(new wxStaticText(this, wxID_ANY, " to "), 0, wxALIGN_CENTER_VERTICAL);
  fromTo->Add(to_);
  range->Add(fromTo);
  copies_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 999,
                           std::max(dialog.copies, 1));
  collate_ = new wxCheckBox(this, wxID_ANY, "C&ollate");
  collate_->SetValue(dialog.collate);
  fitToPage_ = new wxCheckBox(this, wxID_ANY, "Fit to pag&e");
  fitToPage_->SetValue(dialog.fitToPage != 0);
  auto* copies = new wxBoxSizer(wxHORIZONTAL);
  copies->Add(new wxStaticText(this, wxID_ANY, "Number of &copies:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  copies->Add(copies_);
  copies->Add(collate_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
  auto* properties = new wxButton(this, wxID_ANY, "&Properties");
  properties->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnProperties(); });
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(properties, 0, wxALL, 12);
  column->Add(new wxStaticText(this, wxID_ANY, "Print range"), 0, wxLEFT | wxRIGHT, 12);
  column->Add(range, 0, wxALL, 12);
  column->Add(copies, 0, wxLEFT | wxRIGHT, 12);
  column->Add(fitToPage_, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
}

// Needs a non-null record and has to run while the controls exist. The page limits and flags are
// left alone.
void PrintDialogWindow::Apply(CFolvoPrintDialog* dialog) const {
  dialog->currentPage = current_->GetValue() ? 1 : 0;
  dialog->allPages = all_->GetValue();
  // The two numbers are put in order, so 7 to 3 is stored as 3 to 7. They are written whichever
  // button is chosen, so currentPage and allPages decide whether they count.
  dialog->fromPage = std::min(from_->GetValue(), to_->GetValue());
  dialog->toPage = std::max(from_->GetValue(), to_->GetValue());
  dialog->copies = copies_->GetValue();
  dialog->collate = collate_->GetValue();
  dialog->fitToPage = fitToPage_->GetValue() ? 1 : 0;
}

// The system's page setup, for the paper and its turn only: the printer
// and the pages are chosen in the system's print dialog, which follows
// this one and starts on its pages.
void PrintDialogWindow::OnProperties() {
  wxPageSetupDialogData data(printSettings());
  wxPageSetupDialog setup(this, &data);
  // Only the print data is taken over, not the margins the setup data also holds. It is stored as
  // soon as the setup is accepted, and cancelling the print dialog later does not undo it.
  if (setup.ShowModal() == wxID_OK) printSettings() = setup.GetPageSetupData().GetPrintData();
}
