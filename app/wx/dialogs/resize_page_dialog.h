#pragma once
// "Resize Pages": the new width and height in percent of the page as shown
// or in a unit, and the pages (from, to).
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "shell/prompt.h"

class CResizePageDialog : public wxDialog {
 public:
  CResizePageDialog(wxWindow* parent, int pageCount, int current);
  ~CResizePageDialog() override;
  // False when a size is not a positive number (the user is told).
  bool TransferDataFromWindow() override;
  const ResizeAnswer& GetAnswer() const { return answer_; }

 private:
  wxChoice* units_;
  wxTextCtrl* width_;
  wxTextCtrl* height_;
  wxSpinCtrl* first_;
  wxSpinCtrl* last_;
  ResizeAnswer answer_;
};
