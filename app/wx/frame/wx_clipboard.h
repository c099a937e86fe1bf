#pragma once
// The system clipboard for the clipboard marker (shell/clipboard_owner.h).
// What is added while the clipboard is open goes on it together when it
// is closed, one object of several formats: GTK keeps one object at a time.
#include <string>
#include <utility>
#include <vector>

#include "shell/clipboard_owner.h"

class WxClipboard : public ClipboardPort {
 public:
  bool open() override;
  void close() override;
  bool has(const std::string& format) override;
  bool read(const std::string& format, std::string* bytes) override;
  void add(const std::string& format, const std::string& bytes) override;
  void empty() override;

 private:
  std::vector<std::pair<std::string, std::string>> pending_;
};
