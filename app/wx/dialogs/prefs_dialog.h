#pragma once
// The Preferences dialog: hyphenation, spelling options and language, the
// user's name, the colour of changed text, the backup interval, two editing
// options, the ruler units and whether small text shows as grey bars. Its rules are shell/prefs_choices.h's; the
// caller stores the choices made.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "shell/prefs_choices.h"

class CFolvoPrefsDialog : public wxDialog {
 public:
  CFolvoPrefsDialog(wxWindow* parent, const PrefsChoices& choices);
  ~CFolvoPrefsDialog() override;

  // The choices as the controls hold them.
  PrefsChoices GetChoices() const;

 private:
  void ShowChoices(const PrefsChoices& choices);
  void OnLanguage(wxCommandEvent& event);
  void OnShowChanges(wxCommandEvent& event);
  void OnAutoSave(wxCommandEvent& event);

  int acceptedLanguage_ = 0;
  wxCheckBox* hyphenation_;
  wxCheckBox* ignoreUpperCase_;
  wxCheckBox* ignoreNumbers_;
  wxChoice* language_;
  wxTextCtrl* userName_;
  wxCheckBox* showChanges_;
  wxChoice* changeColour_;
  wxCheckBox* autoSave_;
  wxTextCtrl* minutes_;
  wxCheckBox* extendParas_;
  wxCheckBox* removeClips_;
  wxCheckBox* greekText_;
  wxChoice* rulerUnits_;
};
