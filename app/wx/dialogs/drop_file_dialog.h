#pragma once
// The dropped-file dialog: what to do with a PDF file dropped on the page
// view while a document is open (open it, insert it, or place a page of it).
#include <wx/dialog.h>
#include <wx/radiobox.h>

class CDropFileDialog : public wxDialog {
 public:
  // `choice` preselects an action (a DropAction; none and open select Open).
  CDropFileDialog(wxWindow* parent, int choice);
  // The DropAction chosen.
  int GetChoice() const;

 private:
  wxRadioBox* actions_;
};
