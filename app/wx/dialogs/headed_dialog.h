#pragma once
// A dialog headed by the product: it keeps the version number it shows and
// the two fonts of its heading (the product's name and the line under it),
// released with the dialog.
#include <wx/dialog.h>
#include <wx/font.h>

class CHeadedDialog : public wxDialog {
 public:
  CHeadedDialog(float version, wxWindow* parent, const wxString& title);
  float version() const { return version_; }

 protected:
  wxFont titleFont_;
  wxFont lineFont_;

 private:
  float version_;
};
