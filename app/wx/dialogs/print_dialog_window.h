#pragma once
// The print dialog's window: all pages, the current page or a range,
// copies and collation, "Fit to page", and the paper (Properties, the
// system's page setup) kept for the session.
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "shell/print_dialog.h"

class PrintDialogWindow : public wxDialog {
 public:
  PrintDialogWindow(wxWindow* parent, const CFolvoPrintDialog& dialog);
  // The choices made, into `dialog`.
  void Apply(CFolvoPrintDialog* dialog) const;

 private:
  void OnProperties();

  wxRadioButton* all_;
  wxRadioButton* current_;
  wxRadioButton* range_;
  wxSpinCtrl* from_;
  wxSpinCtrl* to_;
  wxSpinCtrl* copies_;
  wxCheckBox* collate_;
  wxCheckBox* fitToPage_;
};
