#pragma once
// The modal Spelling window: the suspect word, its suggestions and the
// buttons of the spelling rules (shell/spell_check.h), which stand on their
// first suspect word when it opens; it ends once they are done.
#include <wx/dialog.h>

#include "shell/spell_check.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class CSpellCheckDialog : public wxDialog {
 public:
  CSpellCheckDialog(wxWindow* parent, SpellCheckRules& rules);
  ~CSpellCheckDialog() override;

 private:
  // Shows the rules' suspect word, or ends the window once they are done.
  void ShowSuspect(bool more);

  SpellCheckRules& rules_;
  wxStaticText* suspect_;
  wxStaticText* status_;
  wxTextCtrl* changeTo_;
  wxListBox* suggestions_;
  wxButton* ignore_;
  wxButton* change_;
};
