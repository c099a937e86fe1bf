/*
 * Picks the callbacks for a progress mode and sets them on a progress record; picking also runs
 * the mode's start, so the status bar or dialog is reset at that moment.
 */
#include "shell/progress_install.h"

#include "core/base/progress.h"
#include "shell/export_progress.h"
#include "shell/progress_callbacks.h"

ExportProgressCallbacks exportProgressCallbacks(int progressMode) {
  ExportProgressCallbacks callbacks;
  if (progressMode == 1) {
    progressStatusBarBegin();
    callbacks.message = progressStatusBarMessage;
    callbacks.cancel = progressMainWindowCancel;
  } else if (progressMode == kProgressDialogMode) {
    // The begin call's result travels as the callbacks' data; the status-bar mode leaves it null,
    // as its callbacks ignore theirs.
    callbacks.data = progressDialogBegin();
    callbacks.message = progressDialogMessage;
    callbacks.percent = progressDialogPercent;
    callbacks.cancel = progressDialogCancel;
  }
  return callbacks;
}

void installExportProgress(ProgBar* bar, int progressMode) {
  const ExportProgressCallbacks c = exportProgressCallbacks(progressMode);
  trvProgressSetCallbacks(bar, c.message, c.percent, c.cancel, nullptr, c.data);
}
