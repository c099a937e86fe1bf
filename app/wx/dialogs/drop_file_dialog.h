#pragma once
// "New Document": what to do with a PDF file dropped on the page view:
// open it, insert it into the current document, or place a page of it on
// the current page. It keeps its place under "DropFileDialog".
#include <string>

#include <wx/dialog.h>
#include <wx/radiobut.h>

#include "shell/prompt.h"

class CDropFileDialog : public wxDialog {
 public:
  // `choice` (a DropFileAction; 0 and 1: open) is chosen first.
  CDropFileDialog(wxWindow* parent, const std::string& path, int choice);
  ~CDropFileDialog() override;
  // The action chosen.
  int GetChoice() const;

 private:
  wxRadioButton* actions_[3];
};
