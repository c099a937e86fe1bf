/*
 * Carries a job and its context into the progress dialog, whose RunJob() calls the job with the
 * dialog itself, and hands the modal result back to the caller.
 */
#include "wx/dialogs/export_progress_dialog.h"

#include <wx/app.h>

CExportProgressDialog::CExportProgressDialog(wxWindow* parent, AppContext* context, ExportDialogJob job)
    : CProgressDialog(parent, "Processing Document"), context_(context), job_(job) {}

int CExportProgressDialog::RunJob() { return job_(context_, this); }

int runExportProgressModal(AppContext* context, ExportDialogJob job) {
  CExportProgressDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, context, job);
  return dialog.RunModal();
}
