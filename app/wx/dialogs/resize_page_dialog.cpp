#include "wx/dialogs/resize_page_dialog.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"

namespace {

// The number typed, or 0 when the text is not one (read as the C locale reads it).
float typedNumber(const wxTextCtrl* field) {
  const std::string text = field->GetValue().utf8_string();
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

CResizePageDialog::CResizePageDialog(wxWindow* parent, int pageCount, int current)
    : wxDialog(parent, wxID_ANY, "Resize Pages") {
  const int count = std::max(pageCount, 1);
  units_ = new wxChoice(this, wxID_ANY);
  for (const char* unit : {"Percent", "Inches", "Centimetres", "Points", "Picas"}) units_->Append(unit);
  units_->SetSelection(0);
  width_ = new wxTextCtrl(this, wxID_ANY, "100");
  height_ = new wxTextCtrl(this, wxID_ANY, "100");
  first_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, count,
                          std::clamp(current, 1, count));
  last_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, count,
                         std::clamp(current, 1, count));
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  const auto row = [&](const char* label, wxWindow* field) {
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field);
  };
  row("&Units:", units_);
  row("&Width:", width_);
  row("&Height:", height_);
  row("&Page:", first_);
  row("&to:", last_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  restoreWindowPosition("ResizePageDialog", this);
}

CResizePageDialog::~CResizePageDialog() { saveWindowPosition("ResizePageDialog", this); }

bool CResizePageDialog::TransferDataFromWindow() {
  answer_.unit = units_->GetSelection();
  answer_.width = typedNumber(width_);
  answer_.height = typedNumber(height_);
  answer_.first = first_->GetValue();
  answer_.last = last_->GetValue();
  if (answer_.width > 0 && answer_.height > 0) return true;
  wxMessageBox("Please enter a positive number", GetTitle(), wxOK | wxICON_EXCLAMATION, this);
  return false;
}
