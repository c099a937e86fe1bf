#pragma once
// The Document Security dialog: the security level, the passwords to open
// the document and to change its security, and the permissions of those
// who open it without the master password, for the next save. Its rules
// are shell/security_choices.h's.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "core/objects/document_record.h"
#include "shell/security_choices.h"

class CSecurityDialog : public wxDialog {
 public:
  CSecurityDialog(wxWindow* parent, FPDoc* doc);

 private:
  void ShowChoices();
  SecurityChoices ReadControls() const;
  void UpdateEnabling();
  void OnModify(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  FPDoc* doc_;
  SecurityChoices choices_;
  bool ownerRights_;
  wxChoice* level_;
  wxCheckBox* userRequired_;
  wxTextCtrl* user_;
  wxCheckBox* ownerRequired_;
  wxTextCtrl* owner_;
  wxCheckBox* editing_;
  wxChoice* standardEditing_;
  wxChoice* strongEditing_;
  wxCheckBox* printing_;
  wxChoice* quality_;
  wxCheckBox* copying_;
  wxCheckBox* accessibility_;
  wxButton* modify_;
};
