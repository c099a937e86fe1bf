#pragma once
// The system clipboard for the clipboard marker (shell/clipboard_owner.h).
#include "shell/clipboard_owner.h"

class wxDataObjectComposite;

// What is added while the clipboard is open goes on it as one composite at
// close: GTK keeps only the last object handed to it.
class WxClipboard : public ClipboardPort {
 public:
  bool open() override;
  void close() override;
  bool has(const std::string& format) override;
  bool read(const std::string& format, std::string* bytes) override;
  void add(const std::string& format, const std::string& bytes) override;
  void empty() override;

 private:
  wxDataObjectComposite* pending_ = nullptr;  // owned by the clipboard once set
};
