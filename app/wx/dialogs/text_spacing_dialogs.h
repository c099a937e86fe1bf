#pragma once
// The text spacing dialogs over their rules (shell/text_spacing_rules.h):
// "Letter Spacing" (letter and word spacing, em/1000), "Line Spacing" (a
// list of At least, Exactly and Multiple with the value in points or
// lines) and "Paragraph Spacing" (space after, in points). Each keeps its
// place under its own window-position key.
#include <string>

#include <wx/dialog.h>

class LeadingRules;
class LetterSpacingRules;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CLetterSpacingDialog : public wxDialog {
 public:
  CLetterSpacingDialog(wxWindow* parent, LetterSpacingRules* rules);
  ~CLetterSpacingDialog() override;

 private:
  LetterSpacingRules* rules_;
  wxTextCtrl* letter_;
  wxTextCtrl* word_;
};

class CLeadingDialog : public wxDialog {
 public:
  CLeadingDialog(wxWindow* parent, LeadingRules* rules);
  ~CLeadingDialog() override;

 private:
  void FillControls();
  LeadingRules* rules_;
  wxChoice* mode_;
  wxTextCtrl* value_;
  wxStaticText* unit_;
  bool filling_ = false;
};

class CSpaceAfterDialog : public wxDialog {
 public:
  CSpaceAfterDialog(wxWindow* parent, const std::string& text);
  ~CSpaceAfterDialog() override;
  std::string Text() const;

 private:
  wxTextCtrl* value_;
};
