#pragma once
// The progress dialog of a long job: two lines of text, a bar and a
// "&Stop" button over the rules of ExportProgress. The job (RunJob, the
// subclass's) starts as soon as the dialog is shown modally, and the
// dialog closes when it returns; the job pumps the dialog's messages
// through the cancel test, so Stop and painting work meanwhile. Escape
// pressed in it is reported to the cancel test as a key-down message.
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "shell/export_progress.h"

class CProgressDialog : public wxDialog, public ExportProgress {
 public:
  CProgressDialog(wxWindow* parent, const wxString& title);

  // Shows the dialog modally, runs the job in it and returns its result.
  int RunModal();

  WaitingMessage TakeMessage() override;
  void Dispatch(const WaitingMessage& message) override;

 protected:
  virtual int RunJob() = 0;
  void ShowRange(int minimum, int maximum) override;
  void ShowText(int line, const std::string& text) override;
  void ShowPosition(int value) override;

 private:
  void OnCharHook(wxKeyEvent& event);
  wxStaticText* lines_[2];
  wxGauge* gauge_;
  int minimum_ = 0;
  bool escapePressed_ = false;
};
