#include "shell/progress_install.h"

#include "core/base/progress.h"
#include "shell/export_progress.h"
#include "shell/progress_callbacks.h"

void installExportProgress(ProgBar* bar, int progressMode) {
  if (progressMode == 1) {
    progressStatusBarBegin();
    trvProgressSetCallbacks(bar, statusBarMessage, nullptr, statusBarCancelled, nullptr, nullptr);
  } else if (progressMode == 2) {
    void* dialog = progressDialogBegin();
    trvProgressSetCallbacks(bar, progressDialogMessage, progressDialogPercent, progressDialogCancel, nullptr,
                            dialog);
  } else {
    trvProgressSetCallbacks(bar, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}
