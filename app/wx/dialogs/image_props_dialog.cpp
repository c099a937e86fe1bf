/*
 * Shows property and value pairs in a read-only report list. The constructor fills the list from
 * the rows, fits its columns and then lays out the dialog; the rows are not kept afterwards.
 */
#include "wx/dialogs/image_props_dialog.h"

#include <wx/sizer.h>

#include "wx/base/list_columns.h"
#include "wx/base/window_place.h"

namespace {

constexpr int kIdList = 859;
// Saving and restoring must use the same key, or the window would not reopen where it was left.
const char* const kPositionKey = "ImagePropsDialog";

}  // namespace

CImagePropsDialog::CImagePropsDialog(wxWindow* parent, const std::vector<ImagePropertyRow>& rows)
    : wxDialog(parent, wxID_ANY, "Image Properties") {
  list_ = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(430, 260), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
  // Columns and rows go in first, so that the fitting below has them to work on.
  OnInitDialog(rows);
  fitListColumns(list_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list_, 1, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CImagePropsDialog::OnItemChanged, this);
  restoreWindowPosition(kPositionKey, this);
}

CImagePropsDialog::~CImagePropsDialog() { saveWindowPosition(kPositionKey, this); }

void CImagePropsDialog::OnInitDialog(const std::vector<ImagePropertyRow>& rows) {
  list_->InsertColumn(0, "Property", wxLIST_FORMAT_LEFT, 130);
  list_->InsertColumn(1, "Value", wxLIST_FORMAT_LEFT, 288);
  for (const ImagePropertyRow& row : rows) {
    // The index InsertItem returns is the one to use for the value in column 1.
    const long item = list_->InsertItem(list_->GetItemCount(), wxString::FromUTF8(row.property));
    list_->SetItem(item, 1, wxString::FromUTF8(row.value));
  }
}

// The list only shows: a row clicked is deselected at once.
void CImagePropsDialog::OnItemChanged(wxListEvent& event) {
  // The last argument names the bits to change and the 0 clears them, so selection and focus both
  // go.
  list_->SetItemState(event.GetIndex(), 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}
