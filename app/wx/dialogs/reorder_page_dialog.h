#pragma once
// "Re-order Pages": the pages to move (from, to; digits only, the page
// count beside them) and their new place, after or before the first page,
// the last page or a page given. OK checks them (shell/page_range_rules.h)
// and stays open on pages that do not hold.
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "shell/prompt.h"

class CReorderPageDialog : public wxDialog {
 public:
  CReorderPageDialog(wxWindow* parent, int pageCount, int current);
  ~CReorderPageDialog() override;
  ReorderAnswer GetAnswer() const;

 private:
  void OnOk(wxCommandEvent& event);

  int pageCount_;
  wxTextCtrl* first_;
  wxTextCtrl* last_;
  wxChoice* side_;
  wxRadioButton* firstPage_;
  wxRadioButton* lastPage_;
  wxTextCtrl* target_;
};
