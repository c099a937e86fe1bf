#pragma once
// The formats of Find & Replace: CFindRepFormatDialog (Find Format: the
// font, size and colours the found text must have), CRepFormatDialog
// (Replace Format: those the replacement is given, and how the replaced
// text is re-flowed and aligned) and CReplaceOptionsDialog (Options). Each
// works on rules its owner keeps (shell/format_dialog_rules.h,
// shell/find_format.h), so that the next use shows the values of the last.
#include <wx/dialog.h>

#include "shell/find_format.h"
#include "shell/format_dialog_rules.h"

class CColourButton;
class CFontComboBox;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxComboBox;
struct FPDoc;
struct TLSelect;

class CFindRepFormatDialog : public wxDialog {
 public:
  // `doc`: whose fonts are listed; `selection`: the text selection the
  // format may start from (null without one; not owned).
  CFindRepFormatDialog(wxWindow* parent, FormatDialogRules* rules, FPDoc* doc, TLSelect* selection);

 protected:
  // The replace format's form: the caller adds its controls to Column()
  // and then calls Finish().
  CFindRepFormatDialog(wxWindow* parent, FormatDialogRules* rules, FPDoc* doc, TLSelect* selection, bool more);
  wxBoxSizer* Column() const { return column_; }
  void Finish();
  FormatDialogRules* rules_;

 private:
  void Build(FPDoc* doc);
  void ShowFormat(TLSelect* selection);
  void ShowColourButtons();
  void ChooseColour(bool stroke);
  void OnOk(wxCommandEvent& event);

  wxBoxSizer* column_;
  CFontComboBox* fonts_;
  wxComboBox* sizes_;
  wxCheckBox* useFill_;
  wxCheckBox* useStroke_;
  CColourButton* fill_;
  CColourButton* stroke_;
};

class CRepFormatDialog : public CFindRepFormatDialog {
 public:
  CRepFormatDialog(wxWindow* parent, FormatDialogRules* rules, FPDoc* doc, TLSelect* selection);

 private:
  // The reflow choice's alignment list and tip.
  void ApplyReflow();

  wxChoice* reflow_;
  wxChoice* lineAlignment_;
  wxChoice* newTextAlignment_;
};

class CReplaceOptionsDialog : public wxDialog {
 public:
  CReplaceOptionsDialog(wxWindow* parent, ReplaceOptions* options);

 private:
  ReplaceOptions* options_;
  wxChoice* reflowChoice_;
  wxCheckBox* stopIfCollides_;
  wxCheckBox* allowWildcards_;
};
