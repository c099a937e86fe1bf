#pragma once
// The modeless Find & Replace window: its controls copied into the rules
// (shell/find_replace.h) and the rules' answers shown. Close hides it.
#include <wx/dialog.h>

#include "shell/find_replace.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

class CFindRepDialog : public wxDialog {
 public:
  CFindRepDialog(wxWindow* parent, FoundTextHost* host);
  ~CFindRepDialog() override;
  // Shows the window in its Find or its Replace layout, with
  // `takeSelection` prepared from the Text tool's selection.
  void ShowFind(bool takeSelection = true);
  void ShowReplace(bool takeSelection = true);
  // Find Next (the button and Enter); FindNext is the frame's Find Again.
  void OnFindNext();
  void FindNext() { OnFindNext(); }
  // Whether a search is held (Find Again's enabling rule).
  bool HasSearch() const { return rules_.HasActiveSearch(); }
  void ReleaseSearch() { rules_.ReleaseSearch(); }
  void SetStatus(const std::string& text);

 private:
  void SetLayout(bool replace);
  // The find text or the range taken from the Text tool's selection.
  void PrepareFromSelection();
  // The controls into the rules; the search is dropped when they changed.
  void ReadControls();
  void RefreshControls();
  void FillHistory(wxComboBox* combo, const std::deque<std::string>& history);

  FindReplaceRules rules_;
  bool replaceLayout = false;
  bool filling_ = false;
  wxComboBox* find_;
  wxComboBox* replace_;
  wxStaticText* replaceLabel_;
  wxCheckBox* matchCase_;
  wxCheckBox* wholeWord_;
  wxButton* findNext_;
  wxButton* replaceButton_;
  wxButton* replaceAll_;
  wxStaticText* format_;  // the find format's summary
  wxStaticText* range_;  // the search range's description
  wxStaticText* status_;
};
