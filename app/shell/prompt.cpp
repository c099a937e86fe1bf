/*
 * Holds the prompt in use and the fallback for runs without a window, which writes messages to
 * standard error and declines questions. The base class's defaults stand in for dialogs a prompt
 * does not override.
 */
#include "shell/prompt.h"

#include <cstdio>
#include <string>

#include "shell/export_progress.h"

namespace {

class StandardErrorPrompt : public AppPrompt {
 public:
  PromptAnswer message(const PromptMessage& message) override {
    tellOnStandardError(message);
    switch (message.buttons) {
      // A yes/no question has no Cancel button, so its refusal is No.
      case PromptButtons::YesNo: return PromptAnswer::No;
      case PromptButtons::OkCancel:
      case PromptButtons::YesNoCancel:
      case PromptButtons::SaveDontSaveCancel: return PromptAnswer::Cancel;
      case PromptButtons::Ok: break;
    }
    return PromptAnswer::Ok;
  }
  bool password(const PasswordQuestion&, std::string*) override { return false; }
  bool userName(std::string*) override { return false; }
  bool folder(const std::string&, std::string*) override { return false; }
};

StandardErrorPrompt gStandardErrorPrompt;
AppPrompt* gPrompt = &gStandardErrorPrompt;

}  // namespace

void tellOnStandardError(const PromptMessage& message) {
  std::string text;
  for (std::size_t i = 0; i < message.text.size(); ++i) {
    const char c = message.text[i];
    // In CR LF the CR is dropped and the LF copied on the next round; a lone CR, also one ending
    // the text, becomes LF.
    if (c != '\r') {
      text += c;
    } else if (i + 1 == message.text.size() || message.text[i + 1] != '\n') {
      text += '\n';
    }
  }
  std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), text.c_str());
  std::fflush(stderr);
}

bool AppPrompt::placePage(const std::string&, int, int*) { return false; }

bool AppPrompt::openFileName(const OpenFileQuestion&, std::string*) { return false; }

bool AppPrompt::pageRange(const PageRangeQuestion&, PageRangeAnswer*) { return false; }

int AppPrompt::exportProgress(AppContext* context, ExportDialogJob job) {
  // The record lives only for this call, so the job must not keep its address.
  ExportProgress dialog;
  return job(context, &dialog);
}

// gPrompt is never null, so appPrompt can dereference it; an installed prompt must live until it
// is replaced.
void setAppPrompt(AppPrompt* prompt) { gPrompt = prompt ? prompt : &gStandardErrorPrompt; }

AppPrompt& appPrompt() { return *gPrompt; }
