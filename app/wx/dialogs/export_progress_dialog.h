#pragma once
// The export progress dialog's window: two lines of text, a gauge and a
// Stop button over the rules of ExportProgress. Escape pressed in it is
// reported to the cancel test as a key-down message.
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "shell/export_progress.h"
#include "shell/prompt.h"

class CExportProgressDialog : public wxDialog, public ExportProgress {
 public:
  explicit CExportProgressDialog(wxWindow* parent);

  WaitingMessage TakeMessage() override;
  void Dispatch(const WaitingMessage& message) override;

 protected:
  void ShowRange(int low, int high) override;
  void ShowText(int line, const std::string& text) override;
  void ShowPosition(int value) override;

 private:
  void OnCharHook(wxKeyEvent& event);
  wxStaticText* lines_[2];
  wxGauge* gauge_;
  int low_ = 0;
  bool escapePressed_ = false;
};

// The export progress dialog host of the program: the dialog, modal over
// the main window, runs the job as soon as its loop starts and closes when
// the job returns.
int runExportProgressModal(AppContext* context, ExportDialogJob job);
