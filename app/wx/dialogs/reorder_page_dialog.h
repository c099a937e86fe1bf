#pragma once
// "Re-order Pages": the pages to move (from, to) and their new place,
// after or before the first page, the last page or a page given.
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "shell/prompt.h"

class CReorderPageDialog : public wxDialog {
 public:
  CReorderPageDialog(wxWindow* parent, int pageCount, int current);
  ~CReorderPageDialog() override;
  ReorderAnswer GetAnswer() const;

 private:
  int pageCount_;
  wxSpinCtrl* first_;
  wxSpinCtrl* last_;
  wxChoice* side_;
  wxRadioButton* firstPage_;
  wxRadioButton* lastPage_;
  wxSpinCtrl* target_;
};
