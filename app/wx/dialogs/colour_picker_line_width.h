#pragma once
// "Object Attributes": the fill colour and the line colour of the selected
// objects (each a colour or none, or left as they are when they differ)
// and their line width.
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>

#include "shell/commands/object_attributes.h"

class CColourPickerLineWidth : public wxDialog {
 public:
  CColourPickerLineWidth(wxWindow* parent, const ObjectAttributes& start);
  ~CColourPickerLineWidth() override;
  // What the user chose; a colour not touched keeps its start.
  ObjectAttributes GetChoice() const;

 private:
  struct ColourRow {
    wxCheckBox* none;
    wxColourPickerCtrl* picker;
    bool touched = false;
  };
  ColourRow AddRow(wxFlexGridSizer* grid, const char* label, const AttributeColour& start);
  AttributeColour Chosen(const ColourRow& row, const AttributeColour& start) const;

  ObjectAttributes start_;
  ColourRow fill_{}, stroke_{};
  wxSpinCtrlDouble* width_;
};
