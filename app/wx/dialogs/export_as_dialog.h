#pragma once
// The Export As dialog: one of the formats that write and the page range
// (CPageSpanDialog). It starts on the format chosen last and stores the
// format chosen on OK.
#include <wx/choice.h>

#include "shell/export_settings.h"
#include "shell/prompt.h"
#include "wx/dialogs/page_span_dialog.h"

class CExportAsDialog : public CPageSpanDialog {
 public:
  CExportAsDialog(wxWindow* parent, int pageCount, const wxString& note);
  ExportAsChoice GetChoice() const;

 private:
  void OnOK(wxCommandEvent& event);
  ExportFormatList formats_;
  wxChoice* format_;
};
