/*
 * Fills a three-column report list from the given rows, then sizes the list and the dialog round
 * it.
 */
#include "wx/dialogs/change_log_dialog.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/list_columns.h"

CChangeLogDialog::CChangeLogDialog(wxWindow* parent, const std::vector<ChangeLogRow>& rows)
    : wxDialog(parent, wxID_ANY, "Change Log") {
  auto* list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(360, 200), wxLC_REPORT | wxLC_SINGLE_SEL);
  // The widths given here act as minimums, since fitListColumns only widens.
  list->AppendColumn("Date", wxLIST_FORMAT_CENTRE, 111);
  list->AppendColumn("UserName", wxLIST_FORMAT_CENTRE, 115);
  list->AppendColumn("Pages", wxLIST_FORMAT_CENTRE, 120);
  for (const ChangeLogRow& row : rows) {
    // InsertItem sets the first column and returns the row's index, which the other two cells
    // need.
    const long item = list->InsertItem(list->GetItemCount(), wxString::FromUTF8(row.date));
    list->SetItem(item, 1, wxString::FromUTF8(row.user));
    list->SetItem(item, 2, wxString::FromUTF8(row.pages));
  }
  if (rows.empty()) list->InsertItem(0, "No record available");
  // Runs after the rows, placeholder included, so that they are measured, and before the sizer
  // fit, which uses the minimum size it sets.
  fitListColumns(list);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, "Date, user name and pages changed using Folvo 2 or later"), 0,
              wxALL, 8);
  column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
}
