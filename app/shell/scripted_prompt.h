#pragma once
// The prompt of the page operations run from a script (the probe's
// pageops, the page-operations fuzz target), installed for its lifetime:
// messages go to tell() and are answered `answer` (No unless the script
// says), other questions in the negative, but for a file to save
// (`fileName`) and a page to place (`page`, from 0).
#include <string>

#include "shell/prompt.h"

class ScriptedPrompt : public AppPrompt {
 public:
  ScriptedPrompt() { setAppPrompt(this); }
  ~ScriptedPrompt() override { setAppPrompt(nullptr); }
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  PromptAnswer message(const PromptMessage& message) override {
    tell(message.text);
    return answer;
  }
  bool password(const PasswordQuestion&, std::string*) override { return false; }
  bool userName(std::string*) override { return false; }
  bool folder(const std::string&, std::string*) override { return false; }
  bool saveFile(SaveFileQuestion*, std::string* path) override {
    *path = fileName;
    return true;
  }
  bool placePage(const std::string&, int, int* chosen) override {
    *chosen = page;
    return true;
  }

  std::string fileName;
  int page = 0;
  PromptAnswer answer = PromptAnswer::No;

 protected:
  // A message of the operations; passed over unless told otherwise.
  virtual void tell(const std::string&) {}
};
