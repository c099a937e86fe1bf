#pragma once
// The Export As dialog: one of the formats that write and the page range (all,
// the current page, or pages from and to). It starts on the format chosen
// last; typing a page number chooses Pages; a span outside the document is
// refused and the dialog stays open.
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "shell/export_settings.h"
#include "shell/prompt.h"

class CExportAsDialog : public wxDialog {
 public:
  CExportAsDialog(wxWindow* parent, int pageCount, const wxString& note);
  ExportAsChoice GetChoice() const;

 private:
  int RangeChoice() const;
  void OnOk(wxCommandEvent& event);
  ExportFormatList formats_;
  wxChoice* format_;
  wxRadioButton* range_[3];
  wxSpinCtrl* from_;
  wxSpinCtrl* to_;
  int pageCount_;
};
