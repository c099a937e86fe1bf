#pragma once
// The modal Spelling window: the suspect word, its suggestions and the
// buttons of the spelling rules (shell/spell_check.h).
#include <wx/dialog.h>

#include "shell/spell_check.h"

class wxListBox;
class wxStaticText;
class wxTextCtrl;

class CSpellCheckDialog : public wxDialog {
 public:
  CSpellCheckDialog(wxWindow* parent, FoundTextHost* host);
  ~CSpellCheckDialog() override;
  // The first suspect word found: false when there is none (or no checker)
  // and the window need not show.
  bool Start();

 private:
  // Shows the rules' suspect word, or ends the window once they are done.
  void ShowSuspect(bool more);

  SpellCheckRules rules_;
  wxStaticText* suspect_;
  wxStaticText* status_;
  wxTextCtrl* changeTo_;
  wxListBox* suggestions_;
};
