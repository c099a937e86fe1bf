#pragma once
// The Preferences dialog: hyphenation, spelling options and language, the
// user's name, the colour of changed text, the backup interval, two editing
// options and the ruler units. Its rules are shell/prefs_choices.h's; OK
// stores them in the application context.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "shell/prefs_choices.h"

struct AppContext;

class CFolvoPrefsDialog : public wxDialog {
 public:
  CFolvoPrefsDialog(wxWindow* parent, AppContext* context);
  ~CFolvoPrefsDialog() override;

  // What OK changed (nothing before OK).
  const PrefsApplied& GetApplied() const { return applied_; }

 private:
  void ShowChoices(const PrefsChoices& choices);
  PrefsChoices ReadControls() const;
  void OnLanguage(wxCommandEvent& event);
  void OnShowChanges(wxCommandEvent& event);
  void OnAutoSave(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  AppContext* context_;
  int acceptedLanguage_ = 0;
  PrefsApplied applied_;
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
  wxChoice* rulerUnits_;
};
