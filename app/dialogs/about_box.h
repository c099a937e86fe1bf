#pragma once
// The About box: the product's name, a line about it and its version.
#include <wx/dialog.h>

class CAboutBox : public wxDialog {
 public:
  CAboutBox(float version, wxWindow* parent);
};
