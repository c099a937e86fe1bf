#include "wx/dialogs/find_format_dialog.h"

#include <charconv>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CFindRepFormatDialog::CFindRepFormatDialog(wxWindow* parent, const std::string& fontName, float size)
    : wxDialog(parent, wxID_ANY, "Find Format") {
  font_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(fontName), wxDefaultPosition, wxSize(220, -1));
  char text[32] = "";
  if (size > 0) *std::to_chars(text, text + sizeof text - 1, size).ptr = 0;
  size_ = new wxTextCtrl(this, wxID_ANY, text);
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Font:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(font_, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Size:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(size_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxEXPAND | wxALL, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
}

std::string CFindRepFormatDialog::GetFontName() const { return font_->GetValue().utf8_string(); }

float CFindRepFormatDialog::GetSize() const {
  const std::string text = size_->GetValue().utf8_string();
  float size = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  return ec == std::errc() && end == text.data() + text.size() && size > 0 ? size : 0;
}
