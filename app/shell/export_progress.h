#pragma once
// The progress dialog's rules, apart from its window: the range it accepts,
// the lines it shows, the bar's position for a percentage, the Stop
// button's cancel flag, and the cancel test that looks at the dialog's
// waiting messages. The window layer derives from it to show the texts and
// take the messages.
#include <string>

enum class WaitingMessageKind { None, KeyDown, Other };

struct WaitingMessage {
  WaitingMessageKind kind = WaitingMessageKind::None;
  bool escape = false;  // a key-down message of the Escape key
};

class ExportProgress {
 public:
  virtual ~ExportProgress() = default;

  // The bar's range and step: refused (false) when `maximum` is below
  // `minimum` or the range is smaller than the step.
  bool SetRange(int minimum, int maximum, int step);
  // Mode 0: the main line, the detail line cleared; mode 1: the detail line.
  void SetMessage(int mode, const std::string& text);
  // The bar at `percent` of its range, rounded; refused (false, the bar
  // unchanged) outside 0 to 100.
  bool SetPercent(int percent);
  int position() const { return position_; }
  // The Stop button.
  void OnStop() { cancelled_ = true; }
  // A job reporting its start: a Stop left from an earlier job is
  // forgotten, but one pressed while this job was starting (the dialog
  // shown, the job not yet reporting) still stops it.
  void BeginJob();
  bool cancelled() const { return cancelled_; }

  // The next waiting message of the dialog, taken out of the queue, and its
  // dispatch. Without a window there are none.
  virtual WaitingMessage TakeMessage() { return {}; }
  virtual void Dispatch(const WaitingMessage& /*message*/) {}

 protected:
  virtual void ShowRange(int /*minimum*/, int /*maximum*/) {}
  // Line 0 the main line, 1 the detail line.
  virtual void ShowText(int /*line*/, const std::string& /*text*/) {}
  virtual void ShowPosition(int /*value*/) {}

 private:
  bool cancelled_ = false;
  int jobsBegun_ = 0;
  int minimum_ = 0, maximum_ = 100, step_ = 1;
  int position_ = 0;
};

// The range of the export's progress, with a step of 1.
constexpr int kExportProgressTop = 1000;

// The export progress dialog while an export job runs (not owned), else none.
void setCurrentExportProgress(ExportProgress* dialog);
ExportProgress* currentExportProgress();

// The progress callbacks of the dialog mode; the user data is the dialog
// progressDialogBegin returned (its range 0 to kExportProgressTop, its
// job begun); percentages go to SetPercent.
void* progressDialogBegin();
void progressDialogMessage(void* dialog, int line, const char* text);
void progressDialogPercent(void* dialog, int value);
// Non-zero when the job is to stop: the Stop button, or Escape pressed in
// the dialog since the last report.
int progressDialogCancel(void* dialog);
