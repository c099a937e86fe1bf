#pragma once
// The modal Spelling window: the suspect word, its suggestions and the
// buttons of the spelling rules (shell/spell_check.h), which stand on their
// first suspect word when it opens; it ends once they are done. A long
// search runs in short steps between the window's events, its answers
// disabled meanwhile: Escape or Close stops it where it stands.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

#include "shell/spell_check.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class CSpellCheckDialog : public wxDialog {
 public:
  CSpellCheckDialog(wxWindow* parent, SpellCheckRules& rules);
  ~CSpellCheckDialog() override;

  // True once a search step has run its time (from now on).
  static std::function<bool()> SearchStep();

 private:
  // Shows the rules' suspect word, or ends the window once they are done.
  void ShowSuspect(bool more);
  // The search goes on after the window's pending events.
  void ShowSearching();
  void EnableAnswers(bool enable);

  SpellCheckRules& rules_;
  wxStaticText* suspect_;
  wxStaticText* status_;
  wxTextCtrl* changeTo_;
  wxListBox* suggestions_;
  wxButton* ignore_;
  wxButton* change_;
  wxButton* close_;
  wxTimer nextStep_;
  std::vector<wxWindow*> answers_;  // what a shown suspect word enables
  std::vector<wxWindow*> changes_;  // of those, what also needs leave to edit
};
