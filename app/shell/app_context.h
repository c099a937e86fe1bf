#pragma once
// The application context: everything that outlives a document (the user's
// preferences, the paths of the data files found at start-up, the export
// defaults), and the preferences file Folvo.cfg behind it.
#include <optional>
#include <string>

#include "shell/export_settings.h"

struct Prefs;
struct ProgBar;

// Where the program's files are: the data files as shipped (Folvo.cfg,
// Folvo.dat, wordmap.txt, the fonts folder; empty: the current folder), and
// the user's configuration folder, where Folvo.cfg is written (the program's
// folder is read-only once installed) and read first.
struct AppFolders {
  std::string program;
  std::string userConfig;
};

// The data folder (getDataFolder) and $XDG_CONFIG_HOME/Tarvel/Folvo (or
// ~/.config/Tarvel/Folvo).
AppFolders defaultAppFolders();

struct AppPrefs {
  std::optional<std::string> language;
  std::optional<std::string> rulerUnits;
  int hyphenation = 1;
  int ignoreNumbers = 0;
  int ignoreUpperCase = 0;
  int showChanges = 0;
  int changeColour = 0;
  int doAutoSave = 0;
  int autoSaveInterval = 9;  // minutes
  int wordWrapSingleLineParas = 0;
  int removeRedundantClips = 0;
  int subsetFonts = 1;
  int greekText = 0;  // the page view draws small text as grey bars
};

// The export layer's defaults, set at start-up.
struct ExportDefaults {
  unsigned char first = 0, second = 0;
  float scale = 0, half = 0, ratio = 0;
};

struct AppContext {
  AppFolders folders;
  std::string dataFilePath;  // Folvo.dat when it was found, else empty
  int progressMode = 0;      // 1 status bar, 2 progress dialog, else none
  ProgBar* progress = nullptr;
  float progressScale = 0;
  ExportDefaults exportDefaults;
  std::string fontsDirPath;  // <data folder>/fonts.dir
  std::string dataFolder;    // <program>/fonts: built-in fonts, New Document.pdf, icons
  std::string wordMapPath;
  AppPrefs prefs;
  // When none is chosen: the locale's, looked up at its first use
  // (shell/spell_language.h).
  mutable std::string defaultLanguage;
  ExportSettings exportSettings{};  // what Export As runs
};

// The one context of the program.
AppContext* getAppContext();

// The program's folder below $`variable` (an XDG base folder), else below
// $HOME/`belowHome`: "<base>/Tarvel/Folvo".
std::string userFolder(const char* variable, const char* belowHome);

// `name` in `folder`, or `name` alone when the folder is empty.
std::string joinPath(const std::string& folder, const char* name);

// Folvo.cfg as it is read (the user's copy when there is one, else the one
// shipped) and as it is written (the user's copy).
std::string prefsReadPath(const AppFolders& folders);
std::string prefsWritePath(const AppFolders& folders);

// The store of Folvo.cfg: the file read when its owner is "FOLVO" and its
// version at most 100; a new store of defaults when there is no readable
// file; null with error 6 "Sollex Prefs File Invalid" for another owner or a
// later version.
Prefs* loadPrefsFile(const AppFolders& folders);

// Writes the context's preferences to the user's Folvo.cfg (its folder made
// when missing) through a temporary file: 0, or the write's error.
int savePrefsFile(const AppContext* context);

void setDefaultPrefs(Prefs* store);
void loadPrefs(AppContext* context, const Prefs* store);
void storePrefs(const AppContext* context, Prefs* store);

// The ruler unit's row in kRulerUnits (exact names). A missing or unknown
// name gives inches (0), so no caller indexes before the table.
int getRulerUnitIndex(const AppContext* context);

// The language's row in kLanguages (exact codes), or -1 when it is not there
// or there is no language.
int getLanguageEntry(const AppContext* context);

void freeContextStrings(AppContext* context);

// Sets the context up once at start-up: preferences, data paths, export
// defaults. `*dataFileFound` tells whether Folvo.dat is there (when not, the
// user is told with string 101). Null when the preferences cannot be used.
AppContext* initEnvironment(const AppFolders& folders, int* dataFileFound);

// The word list the toolkit starts with: the context's Folvo.dat, or null
// when it was not found (or there is no context).
const char* contextWordListPath(const AppContext* context);

// Writes Folvo.cfg (a failure is not reported) and frees the context's texts.
void freeEnvironment();

// "quickstart.pdf" and "manual.pdf" beside the program's data files.
std::string getQuickStartPath();
std::string getManualPath();
