#pragma once
// "Resize Pages": the pages (all, or from and to) and their new width and
// height in a unit, kept in proportion while "Constrain proportions" is
// ticked. The fields follow the rules of view/resize_page_rules.h; OK
// checks the page range and stays open on a bad one.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/prompt.h"
#include "view/resize_page_rules.h"

class CResizePageDialog : public wxDialog {
 public:
  CResizePageDialog(wxWindow* parent, const ResizeQuestion& question);
  ~CResizePageDialog() override;
  const ResizeAnswer& GetAnswer() const { return answer_; }

 private:
  wxSizer* MakePageRange();
  wxSizer* MakeSize();
  // The rules' texts and state into the controls.
  void ShowRules();
  void OnSizeText(int field);
  void OnOk(wxCommandEvent& event);

  ResizeQuestion question_;
  ResizePageRules rules_;
  wxRadioButton* allPages_ = nullptr;
  wxTextCtrl* first_ = nullptr;
  wxTextCtrl* last_ = nullptr;
  wxTextCtrl* size_[2] = {};
  wxStaticText* link_ = nullptr;
  wxChoice* units_ = nullptr;
  wxCheckBox* constrain_ = nullptr;
  ResizeAnswer answer_;
};
