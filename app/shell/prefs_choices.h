#pragma once
// The Preferences dialog without a window: what it shows of the context's
// preferences, which languages may be chosen, and what OK stores in the
// context (written to Folvo.cfg at exit) and hands to the engine.
#include <string>

struct AppContext;

// The dialog's controls; rows index kLanguages, kChangeColours and kRulerUnits.
struct PrefsChoices {
  bool hyphenation = false;
  bool ignoreUpperCase = false;
  bool ignoreNumbers = false;
  int language = 0;
  std::string userName;
  bool showChanges = false;
  int changeColour = 0;
  bool doAutoSave = false;
  std::string minutes;  // the backup interval as typed
  bool extendSingleLineParas = false;
  bool removeRedundantClips = false;
  int rulerUnit = 0;
  bool greekText = false;  // small text as grey bars in the page view
};

// What the dialog shows when it opens: the context's values, an unknown
// language or ruler unit as the first row, the stored user name.
PrefsChoices prefsChoicesFromContext(const AppContext* context);

// Whether the hyphenation patterns of language row `language` are in `folder`.
bool isLanguageInstalled(const std::string& folder, int language);

// The maker's download page of a language's support.
std::string languageDownloadAddress(int language);

// The row the language list shows once `chosen` was picked while `accepted`
// was the accepted one: `chosen` when its patterns are in `folder`; else the
// user is offered the download (string 809; on Yes the page is opened and
// string 810 says where it is) and `accepted` stays.
int chooseLanguage(const std::string& folder, int chosen, int accepted);

// The backup interval typed: a whole number; 0, empty, not a number or out
// of range give 9 minutes.
int autoSaveMinutes(const std::string& typed);

// What OK changed beyond the stored values.
struct PrefsApplied {
  bool hyphenationChanged = false;  // the edited story reflows
  bool repaint = false;             // changed or small text is shown otherwise
};

// OK: stores every choice in the context (the user name in the profile, at
// most 99 characters, also when empty) and hands the engine's options to it.
PrefsApplied applyPrefsChoices(AppContext* context, const PrefsChoices& choices);

// The Preferences dialog (through the prompt) showing the context's
// choices; OK applies those made (applyPrefsChoices) and says what changed
// in `*applied`. False when cancelled.
bool askPreferences(AppContext* context, PrefsApplied* applied);

// The engine options the preferences set: redundant clips, font subsets,
// single-line paragraphs and the colour of changed text. Set after every
// engine start, which resets them, and when the preferences change.
void applyEnginePrefs(const AppContext* context);
