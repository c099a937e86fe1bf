/*
 * Keeps the state behind the export progress dialog and the callbacks that reach it through an
 * untyped pointer. progressDialogBegin sets the range and begins the job on the current dialog,
 * then returns that dialog as the data for the message, percent and cancel callbacks. With no
 * current dialog that data is null, and those callbacks do nothing or report no cancel.
 */
#include "shell/export_progress.h"

#include <cmath>

namespace {

ExportProgress* gCurrent = nullptr;

}  // namespace

bool ExportProgress::SetRange(int minimum, int maximum, int step) {
  // Widened before subtracting, so extreme limits cannot overflow int.
  if (maximum < minimum || static_cast<long long>(maximum) - minimum < step) return false;
  minimum_ = minimum;
  maximum_ = maximum;
  step_ = step;
  ShowRange(minimum, maximum);
  return true;
}

void ExportProgress::SetMessage(int mode, const std::string& text) {
  if (mode == 0) {
    ShowText(0, text);
    ShowText(1, {});
    return;
  }
  ShowText(1, text);
}

bool ExportProgress::SetPercent(int percent) {
  if (percent < 0 || percent > 100) return false;
  const double span = static_cast<double>(maximum_) - minimum_;
  // For the range 0 to 1000, 37 percent gives position 370.
  position_ = minimum_ + static_cast<int>(std::lround(span * percent * 0.01));
  ShowPosition(position_);
  return true;
}

void ExportProgress::BeginJob() {
  if (jobsBegun_++ > 0) cancelled_ = false;
}

void setCurrentExportProgress(ExportProgress* dialog) { gCurrent = dialog; }

ExportProgress* currentExportProgress() { return gCurrent; }

void* progressDialogBegin() {
  if (!gCurrent || !gCurrent->SetRange(0, kExportProgressTop, 1)) return nullptr;
  gCurrent->BeginJob();
  return gCurrent;
}

void progressDialogMessage(void* dialog, int line, const char* text) {
  if (dialog) static_cast<ExportProgress*>(dialog)->SetMessage(line, text ? text : "");
}

void progressDialogPercent(void* dialog, int value) {
  if (dialog) static_cast<ExportProgress*>(dialog)->SetPercent(value);
}

int progressDialogCancel(void* data) {
  auto* dialog = static_cast<ExportProgress*>(data);
  if (!dialog) return 0;
  if (dialog->cancelled()) return 1;
  for (;;) {
    WaitingMessage message = dialog->TakeMessage();
    if (message.kind == WaitingMessageKind::None) return 0;
    // Any key-down ends the polling undispatched, and messages behind it wait for the next call.
    // Escape answers 1 without setting the cancel flag.
    if (message.kind == WaitingMessageKind::KeyDown) return message.escape ? 1 : 0;
    dialog->Dispatch(message);
    // Dispatching a message may have run OnStop, so the flag is tested again before the next one
    // is taken.
    if (dialog->cancelled()) return 1;
  }
}
