#pragma once
// The find window's Format window: the font (its name, a subset tag
// ignored; empty: any) and the size in points (0: any) the found text must
// have.
#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

class CFindRepFormatDialog : public wxDialog {
 public:
  CFindRepFormatDialog(wxWindow* parent, const std::string& fontName, float size);
  std::string GetFontName() const;
  // The size typed, 0 when it is empty or no number above 0.
  float GetSize() const;

 private:
  wxTextCtrl* font_;
  wxTextCtrl* size_;
};
