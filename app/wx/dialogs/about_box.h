#pragma once
// The About box: the product's name, a line about it and its version.
#include "wx/dialogs/headed_dialog.h"

class CAboutBox : public CHeadedDialog {
 public:
  CAboutBox(float version, wxWindow* parent);
};
