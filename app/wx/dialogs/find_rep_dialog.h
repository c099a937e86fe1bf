#pragma once
// The modeless Find & Replace window: its controls copied into the rules
// (shell/find_replace.h) and the rules' answers shown. Close hides it.
#include <wx/dialog.h>

#include "shell/find_replace.h"
#include "shell/format_dialog_rules.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxStaticText;
class CFormatStatic;

class CFindRepDialog : public wxDialog {
 public:
  CFindRepDialog(wxWindow* parent, FoundTextHost* host);
  ~CFindRepDialog() override;
  // Shows the window in its Find or its Replace layout; the find text or
  // the range is taken from the Text tool's selection and the format
  // dialogs then start from it, unless the Replace layout was asked for
  // from the window itself.
  void ShowFind();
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
  // A format dialog over `rules`, started from the selection when `*fresh`
  // (then cleared); its format taken on OK and the summaries shown.
  template <typename Dialog>
  void AskFormat(FormatDialogRules* rules, bool* fresh);
  void ShowSummaries();
  // A text's box ticked or cleared: its combo shows the text kept, or
  // nothing, greyed.
  void TextBoxClicked(bool find);
  // A format's hidden box ticked or cleared (an empty format ticked asks
  // for one).
  void FormatBoxClicked(bool find);
  // The boxes and the combos as the rules hold them.
  void ShowInUse();

  FindReplaceRules rules_;
  FoundTextHost* host_;
  // The two formats' dialogs keep their choices from one use to the next;
  // each starts from the text selection after the window was shown.
  FormatDialogRules findFormat_{true}, replaceFormat_{false};
  bool findFormatFromSelection = true, replaceFormatFromSelection = true;
  bool replaceLayout = false;
  bool replaceFormatAsked_ = false;  // the replace format's dialog was answered
  bool filling_ = false;
  wxComboBox* find_;
  wxComboBox* replace_;
  wxCheckBox* findInUse_;
  wxCheckBox* replaceInUse_;
  // Hidden: whether the find and the replace format take part.
  wxCheckBox* findFormatInUse_;
  wxCheckBox* replaceFormatInUse_;
  wxStaticText* replaceLabel_;
  wxCheckBox* matchCase_;
  wxCheckBox* wholeWord_;
  wxButton* findNext_;
  wxButton* replaceButton_;
  wxButton* replaceAll_;
  wxButton* replaceFormatButton_;
  wxButton* optionsButton_;
  CFormatStatic* format_;  // the find format's summary
  CFormatStatic* replaceSummary_;
  CFormatStatic* range_;  // the search range's description
  wxStaticText* status_;
};
