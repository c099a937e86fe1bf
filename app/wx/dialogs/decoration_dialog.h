#pragma once
// Underline Options and Strikethrough Options (CDecorationDialog): whether
// the decoration is on, its weight and offset in points (or automatic)
// and its colour (chosen, or the text's), over DecorationRules
// (shell/decoration_rules.h), which the window mirrors. Its place is kept
// under "Decoration".
#include <wx/dialog.h>

#include "shell/decoration_rules.h"

class CColourButton;
class wxCheckBox;
class wxTextCtrl;

class CDecorationDialog : public wxDialog {
 public:
  CDecorationDialog(wxWindow* parent, DecorationRules* rules);
  ~CDecorationDialog() override;

 private:
  void OnBoxClicked(DecorationBox box);
  void OnChooseColour();
  // The controls' enabling and the colour button as the rules have them.
  void ShowRules();

  DecorationRules* rules_;
  wxCheckBox* boxes_[kDecorationBoxCount];
  wxTextCtrl* weight_;
  wxTextCtrl* offset_;
  CColourButton* colour_;
};
