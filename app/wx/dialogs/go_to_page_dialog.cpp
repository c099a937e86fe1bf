#include "wx/dialogs/go_to_page_dialog.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"

CGoToPageDialog::CGoToPageDialog(wxWindow* parent, int pageCount, int page)
    : wxDialog(parent, wxID_ANY, "Go to Page") {
  const int count = std::max(pageCount, 1);
  page_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, count,
                         std::clamp(page, 1, count));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "&Page:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(page_, 0, wxRIGHT, 6);
  row->Add(new wxStaticText(this, wxID_ANY, wxString::Format("of %d", count)), 0, wxALIGN_CENTER_VERTICAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  page_->SetFocus();
  page_->SetSelection(-1, -1);
  restoreWindowPosition("GoToPage", this);
}

CGoToPageDialog::~CGoToPageDialog() { saveWindowPosition("GoToPage", this); }
