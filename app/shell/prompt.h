#pragma once
// Every modal question the application asks (message boxes, password, user
// name, folder) goes through one prompt, so that the rules behind them run
// and are tested without a window. The window layer installs the prompt that
// shows dialogs; tests install one that answers from a script.
#include <string>

struct FPDoc;

enum class PromptIcon { None, Exclamation, Stop, Question };
enum class PromptButtons { Ok, YesNo, OkCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

struct PromptMessage {
  std::string text;
  std::string caption;
  PromptIcon icon = PromptIcon::Exclamation;
  PromptButtons buttons = PromptButtons::Ok;
};

class AppPrompt {
 public:
  virtual ~AppPrompt() = default;
  virtual PromptAnswer message(const PromptMessage& message) = 0;
  // The password typed for `prompt`; false when cancelled.
  virtual bool password(const std::string& prompt, std::string* password) = 0;
  // The user's name as typed (the caller stores it); false when cancelled.
  virtual bool userName(std::string* name) = 0;
  // A folder chosen starting from `*folder`; false when cancelled.
  virtual bool folder(const std::string& title, std::string* folder) = 0;
  // The document's security settings changed by the user; false when
  // cancelled (and where no such dialog exists).
  virtual bool securitySettings(FPDoc* doc) {
    (void)doc;
    return false;
  }
};

// Installs the prompt (not owned; null puts the default back). The default,
// for runs without a window, writes messages to the standard error and
// answers every question in the negative (No, Cancel).
void setAppPrompt(AppPrompt* prompt);
AppPrompt& appPrompt();
