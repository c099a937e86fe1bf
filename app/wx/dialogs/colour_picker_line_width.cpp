/*
 * Shows a fill row, a line row and a width box, and turns what they hold into attributes again.
 * The constructor copies the start values and fills the controls from them; afterwards the colour
 * and tick handlers do nothing but mark their row as touched. GetChoice reads the controls
 * themselves, so it must be called while the dialog still exists.
 */
#include "wx/dialogs/colour_picker_line_width.h"

#include <cmath>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"

namespace {

// Scales components from the 0 to 1 range to bytes, rounding to nearest: 0.5 gives 127.5 and so
// 128.
wxColour toWx(const AttributeColour& colour) {
  const auto byte = [](float value) { return static_cast<unsigned char>(std::lround(value * 255)); };
  return wxColour(byte(colour.rgb[0]), byte(colour.rgb[1]), byte(colour.rgb[2]));
}

}  // namespace

// Fills one line of the three-column grid. The row is returned by value, so the constructor binds
// the events afterwards, to handlers that mark the member rows and not this local one.
CColourPickerLineWidth::ColourRow CColourPickerLineWidth::AddRow(wxFlexGridSizer* grid, const char* label,
                                                                 const AttributeColour& start) {
  ColourRow row;
  row.picker = new wxColourPickerCtrl(this, wxID_ANY, toWx(start));
  row.none = new wxCheckBox(this, wxID_ANY, "None");
  row.none->SetValue(start.kind == AttributeColour::None);
  grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(row.picker);
  grid->Add(row.none, 0, wxALIGN_CENTER_VERTICAL);
  return row;
}

CColourPickerLineWidth::CColourPickerLineWidth(wxWindow* parent, const ObjectAttributes& start)
    : wxDialog(parent, wxID_ANY, "Object Attributes"), start_(start) {
  auto* grid = new wxFlexGridSizer(3, 6, 8);
  fill_ = AddRow(grid, "&Fill:", start.fill);
  stroke_ = AddRow(grid, "&Line:", start.stroke);
  width_ = new wxSpinCtrlDouble(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                100, start.lineWidth < 0 ? 1.0 : start.lineWidth, 0.25);
  grid->Add(new wxStaticText(this, wxID_ANY, "Line &width:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(width_);
  // Fills the third cell, which holds the None box in the rows above.
  grid->AddSpacer(0);
  // A colour or box the user did not touch leaves the start alone (a mixed start stays mixed).
  fill_.picker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { fill_.touched = true; });
  stroke_.picker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { stroke_.touched = true; });
  fill_.none->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { fill_.touched = true; });
  stroke_.none->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { stroke_.touched = true; });
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  restoreWindowPosition("ColourPicker", this);
}

CColourPickerLineWidth::~CColourPickerLineWidth() { saveWindowPosition("ColourPicker", this); }

// An untouched row gives back the whole start value, whatever its kind. In a touched row the None
// tick wins over the picker's colour.
AttributeColour CColourPickerLineWidth::Chosen(const ColourRow& row, const AttributeColour& start) const {
  if (!row.touched) return start;
  AttributeColour chosen;
  if (row.none->GetValue()) {
    chosen.kind = AttributeColour::None;
    return chosen;
  }
  const wxColour colour = row.picker->GetColour();
  chosen.kind = AttributeColour::Rgb;
  // Back from bytes to the 0 to 1 range: 255 gives 1.0 and 128 about 0.502.
  chosen.rgb[0] = colour.Red() / 255.0f;
  chosen.rgb[1] = colour.Green() / 255.0f;
  chosen.rgb[2] = colour.Blue() / 255.0f;
  return chosen;
}

ObjectAttributes CColourPickerLineWidth::GetChoice() const {
  ObjectAttributes choice;
  choice.fill = Chosen(fill_, start_.fill);
  choice.stroke = Chosen(stroke_, start_.stroke);
  choice.lineWidth = static_cast<float>(width_->GetValue());
  return choice;
}
