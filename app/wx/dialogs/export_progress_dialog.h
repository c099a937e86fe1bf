#pragma once
// "Processing Document": the progress dialog that runs an export job.
#include "shell/prompt.h"
#include "wx/dialogs/progress_dialog.h"

class CExportProgressDialog : public CProgressDialog {
 public:
  CExportProgressDialog(wxWindow* parent, AppContext* context, ExportDialogJob job);

 protected:
  int RunJob() override;

 private:
  AppContext* context_;
  ExportDialogJob job_;
};

// The export progress dialog of the program, modal over the main window:
// it runs the job and closes when the job returns.
int runExportProgressModal(AppContext* context, ExportDialogJob job);
