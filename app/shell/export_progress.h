#pragma once
// The export progress dialog's rules, apart from its window: the range it
// accepts, the lines and position it shows, the Stop button's cancel flag,
// and the cancel test that looks at the dialog's waiting messages. The
// window layer derives from it to show the texts and take the messages.
#include <string>

enum class WaitingMessageKind { None, KeyDown, Other };

struct WaitingMessage {
  WaitingMessageKind kind = WaitingMessageKind::None;
  bool escape = false;  // a key-down message of the Escape key
};

class ExportProgress {
 public:
  virtual ~ExportProgress() = default;

  // True when the range (low below high) is taken for the position.
  bool SetRange(int low, int high);
  void ShowLine(int line, const std::string& text);
  void SetPosition(int value);
  int position() const { return position_; }
  // The Stop button.
  void Stop() { cancelled_ = true; }
  void ClearCancel() { cancelled_ = false; }
  bool cancelled() const { return cancelled_; }

  // The next waiting message of the dialog, taken out of the queue, and its
  // dispatch. Without a window there are none.
  virtual WaitingMessage TakeMessage() { return {}; }
  virtual void Dispatch(const WaitingMessage& /*message*/) {}

 protected:
  virtual void ShowRange(int /*low*/, int /*high*/) {}
  virtual void ShowText(int /*line*/, const std::string& /*text*/) {}
  virtual void ShowPosition(int /*value*/) {}

 private:
  bool cancelled_ = false;
  int position_ = 0;
};

// The export progress dialog while an export job runs (not owned), else none.
void setCurrentExportProgress(ExportProgress* dialog);
ExportProgress* currentExportProgress();

// The progress callbacks of the dialog mode; the user data is the dialog
// progressDialogBegin returned.
void* progressDialogBegin();
void progressDialogMessage(void* dialog, int line, const char* text);
void progressDialogPercent(void* dialog, int value);
// Non-zero when the job is to stop: the Stop button, or Escape pressed in
// the dialog since the last report.
int progressDialogCancel(void* dialog);
