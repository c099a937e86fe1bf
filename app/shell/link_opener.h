#pragma once
// Where links that leave the document go: a web address to the desktop's
// browser, another file to the desktop's opener for its kind. Only after
// the user agreed (CSollexVantaDoc::GoToDestination asks), only web and
// mail addresses, and files only as one argument of the opener, never
// through a command line built from document text. The window layer
// installs the desktop's; without one nothing is opened.
#include <string>

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the address was handed over.
  virtual bool openUri(const std::string& uri) = 0;
  // True when the file was handed over.
  virtual bool openFile(const std::string& path) = 0;
};

// Installs the opener (not owned; null: none, which opens nothing).
void setLinkOpener(LinkOpener* opener);
LinkOpener* linkOpener();

// True for the addresses links may open: http, https and mailto, the
// scheme in any case, with something after it.
bool isOpenableUri(const std::string& uri);
