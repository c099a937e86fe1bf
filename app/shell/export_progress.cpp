#include "shell/export_progress.h"

namespace {

ExportProgress* gCurrent = nullptr;

// The range the export progress reports in.
constexpr int kProgressTop = 1000;

}  // namespace

bool ExportProgress::SetRange(int low, int high) {
  if (low >= high) return false;
  ShowRange(low, high);
  return true;
}

void ExportProgress::ShowLine(int line, const std::string& text) { ShowText(line, text); }

void ExportProgress::SetPosition(int value) {
  position_ = value;
  ShowPosition(value);
}

void setCurrentExportProgress(ExportProgress* dialog) { gCurrent = dialog; }

ExportProgress* currentExportProgress() { return gCurrent; }

void* progressDialogBegin() {
  if (!gCurrent || !gCurrent->SetRange(0, kProgressTop)) return nullptr;
  gCurrent->ClearCancel();
  return gCurrent;
}

void progressDialogMessage(void* dialog, int line, const char* text) {
  if (dialog) static_cast<ExportProgress*>(dialog)->ShowLine(line, text ? text : "");
}

void progressDialogPercent(void* dialog, int value) {
  if (dialog) static_cast<ExportProgress*>(dialog)->SetPosition(value);
}

int progressDialogCancel(void* data) {
  auto* dialog = static_cast<ExportProgress*>(data);
  if (!dialog) return 0;
  if (dialog->cancelled()) return 1;
  for (;;) {
    WaitingMessage message = dialog->TakeMessage();
    if (message.kind == WaitingMessageKind::None) return 0;
    if (message.kind == WaitingMessageKind::KeyDown) return message.escape ? 1 : 0;
    dialog->Dispatch(message);
    if (dialog->cancelled()) return 1;
  }
}
