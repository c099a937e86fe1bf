#pragma once
// The desktop's opener for links that leave the document: web and mail
// addresses (to the default browser) and files (to their application) go
// to xdg-open as its one argument: no shell, no command line made from
// document text.
#include "shell/link_opener.h"

class WxLinkOpener : public LinkOpener {
 public:
  bool openUri(const std::string& uri) override;
  bool openFile(const std::string& path) override;
};
