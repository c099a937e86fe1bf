/*
 * Sets up the print dialog's flags, shows it through the installed prompt and owns the progress
 * record, which is made when first asked for and freed with the dialog object.
 */
#include "shell/print_dialog.h"

#include "core/base/progress.h"
#include "shell/progress_callbacks.h"
#include "shell/prompt.h"

namespace {

constexpr float kPrintProgressTotal = 10001;

}  // namespace

CFolvoPrintDialog::CFolvoPrintDialog(bool printSetupOnly) {
  flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE |
          (printSetupOnly ? PD_PRINTSETUP : 0);
}

CFolvoPrintDialog::~CFolvoPrintDialog() { trvProgressFree(progress_); }

bool CFolvoPrintDialog::DoModal() { return appPrompt().printDialog(this); }

ProgBar* CFolvoPrintDialog::GetProgressBar() {
  // A failed creation returns null, and the next call tries again.
  if (!progress_) {
    progress_ = trvProgressCreate(kPrintProgressTotal);
    if (progress_) trvProgressSetCallbacks(progress_, progressStatusBarMessage, nullptr, nullptr, nullptr, nullptr);
  }
  return progress_;
}
