#pragma once
// The page-range dialog of the Delete, Rotate and Extract Pages commands:
// first and last page (from 1, within the document) and, for some, a list
// to choose one entry from.
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>

#include "shell/prompt.h"

class CPageRangeDialog : public wxDialog {
 public:
  CPageRangeDialog(wxWindow* parent, const PageRangeQuestion& question);
  PageRangeAnswer GetAnswer() const;

 private:
  wxSpinCtrl* first_;
  wxSpinCtrl* last_ = nullptr;
  wxChoice* choice_ = nullptr;
};
