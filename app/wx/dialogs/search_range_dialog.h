#pragma once
// The modal Search Range window over the find window's range
// (shell/find_range.h): where the search runs and its page restriction.
#include <wx/dialog.h>

#include "shell/find_range.h"

class wxChoice;
class wxRadioBox;
class wxTextCtrl;

class CSearchRangeDialog : public wxDialog {
 public:
  // Edits `range` (kept by its owner) for a document of `pageCount` pages.
  CSearchRangeDialog(wxWindow* parent, CPageRange* range, int pageCount);

 private:
  // OK: the controls into the range; the window stays open while its pages
  // are refused.
  void OnOk();
  void EnableRestriction();
  // The "Page:" choice, chosen from a page field.
  void ChoosePageSpan();

  CPageRange* range_;
  wxRadioBox* where_;
  wxTextCtrl* from_;
  wxTextCtrl* to_;
  wxChoice* restriction_;
};
