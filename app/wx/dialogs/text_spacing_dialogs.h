#pragma once
// The text spacing dialogs over their rules (shell/text_spacing_rules.h):
// "Letter Spacing" (letter and word spacing, em/1000), "Line Spacing" (a
// list of At least, Exactly and Multiple with the value in points or
// lines), "Paragraph Spacing" (space after, in points) and "Font Size".
// Each but Font Size keeps its place under its own window-position key.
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

// One number in a box with its label and unit: "Paragraph Spacing" (box
// 871, key "SpaceAfter") and "Font Size" (box 762, no key). OK refuses a
// box without a number and stays open (shell/text_spacing_rules.h);
// Paragraph Spacing's empty box ends it as Cancel.
struct NumberDialogText {
  const char* caption;
  const char* label;
  const char* unit;
  int box;
  const char* positionKey;  // null: the place is not kept
  bool emptyCancels;
};
constexpr NumberDialogText kSpaceAfterDialog = {"Paragraph Spacing", "Space after:", "pts", 871, "SpaceAfter", true};
constexpr NumberDialogText kFontSizeDialog = {"Font Size", "&Size:", "pts", 762, nullptr, false};

class CNumberDialog : public wxDialog {
 public:
  CNumberDialog(wxWindow* parent, const NumberDialogText& kind, const std::string& text);
  ~CNumberDialog() override;
  std::string Text() const;

 private:
  const char* positionKey_;
  wxTextCtrl* value_;
};

// Font Size, for Size's "&Other...": one point size.
class CFontSizeDialog : public CNumberDialog {
 public:
  CFontSizeDialog(wxWindow* parent, const std::string& text) : CNumberDialog(parent, kFontSizeDialog, text) {}
};
