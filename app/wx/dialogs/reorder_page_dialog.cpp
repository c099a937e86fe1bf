/*
 * Asks which pages to move and where to put them. The constructor fills the fields from the
 * current page, GetAnswer turns the controls into page numbers, and OnOk closes the dialog once
 * checkReorder accepts that answer. GetAnswer reads the live controls and stores nothing, so a
 * caller must use it while the dialog still exists.
 */
#include "wx/dialogs/reorder_page_dialog.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/page_range_rules.h"
#include "wx/base/digits_field.h"
#include "wx/base/window_place.h"

namespace {

wxTextCtrl* reorderField(wxWindow* parent, int page) { return makeDigitsField(parent, wxString::Format("%d", page)); }

int fieldPage(const wxTextCtrl* field) { return readPageNumber(field->GetValue().utf8_string()); }

}  // namespace

CReorderPageDialog::CReorderPageDialog(wxWindow* parent, int pageCount, int current)
    : wxDialog(parent, wxID_ANY, "Re-order Pages"), pageCount_(std::max(pageCount, 1)) {
  // std::clamp needs its lower bound not to exceed the upper one, which pageCount_ being at least
  // 1 ensures. Page 9 of 5 opens as 5, and page 0 of 0 as page 1 of 1.
  current = std::clamp(current, 1, pageCount_);
  auto* from = new wxStaticBoxSizer(wxHORIZONTAL, this, "Current Location:");
  first_ = reorderField(from->GetStaticBox(), current);
  last_ = reorderField(from->GetStaticBox(), current);
  from->Add(new wxStaticText(from->GetStaticBox(), wxID_ANY, "&Page:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  from->Add(first_, 0, wxRIGHT, 6);
  from->Add(new wxStaticText(from->GetStaticBox(), wxID_ANY, "&to:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  from->Add(last_, 0, wxRIGHT, 6);
  from->Add(new wxStaticText(from->GetStaticBox(), wxID_ANY, wxString::Format("of %d", pageCount_)), 0,
            wxALIGN_CENTER_VERTICAL);
  auto* to = new wxStaticBoxSizer(wxVERTICAL, this, "&New Location:");
  wxWindow* box = to->GetStaticBox();
  side_ = new wxChoice(box, wxID_ANY);
  side_->Append("After");
  side_->Append("Before");
  // GetAnswer relies on this order: position 0 is After and 1 is Before.
  side_->SetSelection(0);
  firstPage_ = new wxRadioButton(box, wxID_ANY, "&First page", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  lastPage_ = new wxRadioButton(box, wxID_ANY, "&Last page");
  auto* pageRow = new wxBoxSizer(wxHORIZONTAL);
  auto* page = new wxRadioButton(box, wxID_ANY, "Pa&ge");
  target_ = reorderField(box, current);
  pageRow->Add(page, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  pageRow->Add(target_);
  // It opens on "Page" with the current page; the first and last page
  // need no number.
  page->SetValue(true);
  // The three buttons share one handler that looks at "Page" alone, so it does not matter which of
  // them raised the event. A disabled target keeps its number for when "Page" is chosen again.
  for (wxRadioButton* choice : {firstPage_, lastPage_, page})
    choice->Bind(wxEVT_RADIOBUTTON, [this, page](wxCommandEvent&) { target_->Enable(page->GetValue()); });
  to->Add(side_, 0, wxBOTTOM, 6);
  to->Add(firstPage_);
  to->Add(lastPage_);
  to->Add(pageRow);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(from, 0, wxEXPAND | wxALL, 8);
  column->Add(to, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CReorderPageDialog::OnOk, this, wxID_OK);
  restoreWindowPosition("ReorderPageDialog", this);
}

// Saved on destruction, so the position is kept whether the dialog ended by OK or Cancel; the key
// must match the one the constructor restores from.
CReorderPageDialog::~CReorderPageDialog() { saveWindowPosition("ReorderPageDialog", this); }

ReorderAnswer CReorderPageDialog::GetAnswer() const {
  ReorderAnswer answer;
  answer.first = fieldPage(first_);
  answer.last = fieldPage(last_);
  answer.before = side_->GetSelection() == 1;
  // In a document of 12 pages, "First page" gives 1 and "Last page" gives 12, whatever number is
  // left in the disabled field.
  answer.target = firstPage_->GetValue() ? 1 : lastPage_->GetValue() ? pageCount_ : fieldPage(target_);
  return answer;
}

// Pages typed are read as they stand when OK is pressed; a range or a
// target that does not hold is told and the dialog stays open.
void CReorderPageDialog::OnOk(wxCommandEvent&) {
  // The event is not skipped, so wxDialog's default OK handling cannot close the dialog when the
  // check returns something other than 0.
  if (checkReorder(pageCount_, GetAnswer()) == 0) EndModal(wxID_OK);
}
