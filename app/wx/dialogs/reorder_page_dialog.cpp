#include "wx/dialogs/reorder_page_dialog.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"

namespace {

wxSpinCtrl* pageSpin(wxWindow* parent, int count, int value) {
  return new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                        count, std::clamp(value, 1, count));
}

}  // namespace

CReorderPageDialog::CReorderPageDialog(wxWindow* parent, int pageCount, int current)
    : wxDialog(parent, wxID_ANY, "Re-order Pages"), pageCount_(std::max(pageCount, 1)) {
  auto* from = new wxStaticBoxSizer(wxHORIZONTAL, this, "Current Location:");
  first_ = pageSpin(from->GetStaticBox(), pageCount_, current);
  last_ = pageSpin(from->GetStaticBox(), pageCount_, current);
  from->Add(new wxStaticText(from->GetStaticBox(), wxID_ANY, "&Page:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  from->Add(first_, 0, wxRIGHT, 6);
  from->Add(new wxStaticText(from->GetStaticBox(), wxID_ANY, "&to:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  from->Add(last_);
  auto* to = new wxStaticBoxSizer(wxVERTICAL, this, "&New Location:");
  wxWindow* box = to->GetStaticBox();
  side_ = new wxChoice(box, wxID_ANY);
  side_->Append("After");
  side_->Append("Before");
  side_->SetSelection(0);
  firstPage_ = new wxRadioButton(box, wxID_ANY, "&First page", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  lastPage_ = new wxRadioButton(box, wxID_ANY, "&Last page");
  auto* pageRow = new wxBoxSizer(wxHORIZONTAL);
  auto* page = new wxRadioButton(box, wxID_ANY, "Pa&ge");
  target_ = pageSpin(box, pageCount_, current);
  pageRow->Add(page, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  pageRow->Add(target_);
  // It opens on "Page" with the current page; the first and last page
  // need no number.
  page->SetValue(true);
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
  restoreWindowPosition("ReorderPageDialog", this);
}

CReorderPageDialog::~CReorderPageDialog() { saveWindowPosition("ReorderPageDialog", this); }

ReorderAnswer CReorderPageDialog::GetAnswer() const {
  ReorderAnswer answer;
  answer.first = first_->GetValue();
  answer.last = last_->GetValue();
  answer.before = side_->GetSelection() == 1;
  answer.target = firstPage_->GetValue() ? 1 : lastPage_->GetValue() ? pageCount_ : target_->GetValue();
  return answer;
}
