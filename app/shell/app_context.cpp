/*
 * Fills the program's single context at start-up and writes its preferences back at the end.
 * initEnvironment loads a preference store, copies it into the context through two key tables,
 * frees the store and then derives the data paths from the program folder. freeEnvironment takes
 * the reverse way, from the context through a new store to the user's file. Because both
 * directions and the defaults walk the same tables, a preference is added by adding a field and a
 * row.
 */
#include "shell/app_context.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/app_services.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/prefs/prefs.h"
#include "shell/app_tables.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

constexpr const char* kSection = "PREFS";
constexpr const char* kOwner = "FOLVO";
constexpr int kVersion = 100;

// How a preference is read and written; its default when the store is new.
enum class PrefKind {
  Flag,          // "true"/"false"; 0 when missing
  Integer,       // "%d"; the C "%i" forms on reading, 0 when missing
  Interval,      // "%d"; plain decimal on reading, 9 when missing
  FlagAsNumber,  // written "%d", default "true"/"false"; 0 when missing
  SubsetFlag,    // as FlagAsNumber, but 1 when missing
};

// Ties a key of the file to an int member of AppPrefs. The default is used by setDefaultPrefs
// alone; readPref does not consult it when an existing file lacks the key.
struct PrefKey {
  const char* key;
  PrefKind kind;
  int AppPrefs::*field;
  int defaultValue;
  bool hasDefault;
};

constexpr PrefKey kPrefKeys[] = {
    {"Hyphenation", PrefKind::Flag, &AppPrefs::hyphenation, 1, true},
    {"Ignore numbers", PrefKind::Flag, &AppPrefs::ignoreNumbers, 1, true},
    {"Ignore Uppercase", PrefKind::Flag, &AppPrefs::ignoreUpperCase, 1, true},
    {"Show Changes", PrefKind::Flag, &AppPrefs::showChanges, 0, true},
    {"Change Colour", PrefKind::Integer, &AppPrefs::changeColour, 0, false},
    {"Do Auto Save", PrefKind::Flag, &AppPrefs::doAutoSave, 1, true},
    {"Auto Save Interval", PrefKind::Interval, &AppPrefs::autoSaveInterval, 9, true},
    {"Word-wrap Single-Line Paras", PrefKind::FlagAsNumber, &AppPrefs::wordWrapSingleLineParas, 0, true},
    {"Remove Redundant Clips", PrefKind::FlagAsNumber, &AppPrefs::removeRedundantClips, 1, true},
    {"Subset Fonts", PrefKind::SubsetFlag, &AppPrefs::subsetFonts, 1, true},
    {"Greek Small Text", PrefKind::Flag, &AppPrefs::greekText, 0, true},
};

struct TextPref {
  const char* key;
  std::optional<std::string> AppPrefs::*field;
  const char* defaultValue;
};

// A language is stored once chosen: until then it follows the locale.
constexpr TextPref kTextPrefs[] = {
    {"Language", &AppPrefs::language, nullptr},
    {"Ruler Units", &AppPrefs::rulerUnits, "Inches"},
};

AppContext gContext;

// "%i": decimal, 0x hexadecimal or 0 octal after blanks; 0 for none.
int readCStyleInteger(const Prefs* store, const char* key) {
  char* text = prefsGetString(store, kSection, key);
  if (!text) return 0;
  long value = std::strtol(text, nullptr, 0);
  std::free(text);
  return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

// Presence is tested separately because a missing interval has to give 9 and a missing subset flag
// 1, while a stored 0 must stay 0.
int readPref(const Prefs* store, const PrefKey& pref) {
  bool present = prefsGetIstr(store, kSection, pref.key) != nullptr;
  switch (pref.kind) {
    case PrefKind::Integer:
      return readCStyleInteger(store, pref.key);
    case PrefKind::Interval:
      return present ? prefsGetInt(store, kSection, pref.key) : 9;
    case PrefKind::SubsetFlag:
      return present ? prefsGetBool(store, kSection, pref.key) : 1;
    case PrefKind::Flag:
    case PrefKind::FlagAsNumber:
      break;
  }
  return prefsGetBool(store, kSection, pref.key);
}

}  // namespace

AppFolders defaultAppFolders() {
  AppFolders folders;
  char data[4096];
  // When the lookup fails the program folder stays empty, which joinPath turns into paths relative
  // to the current folder. The error is cleared since this is an accepted outcome.
  if (getDataFolder(data, sizeof data) == 0) folders.program = data;
  trvClearError();
  folders.userConfig = userFolder("XDG_CONFIG_HOME", ".config");
  return folders;
}

AppContext* getAppContext() { return &gContext; }

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME,
// ".config" gives "/home/u/.config/Tarvel/Folvo"; without HOME the base is "./.config".
std::string userFolder(const char* variable, const char* belowHome) {
  const char* given = std::getenv(variable);
  std::string base = given && *given ? given : "";
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/" + belowHome;
  }
  return base + "/Tarvel/Folvo";
}

std::string joinPath(const std::string& folder, const char* name) {
  return folder.empty() ? name : folder + "/" + name;
}

std::string prefsWritePath(const AppFolders& folders) { return joinPath(folders.userConfig, "Folvo.cfg"); }

// Until a user's copy exists the shipped file is read; once savePrefsFile has written one, it
// hides the shipped file entirely, as the two are not merged.
std::string prefsReadPath(const AppFolders& folders) {
  std::string user = prefsWritePath(folders);
  return trvFileExists(user.c_str()) ? user : joinPath(folders.program, "Folvo.cfg");
}

// Language and Change Colour have no default and are left out of a new store, so loadPrefs finds
// no language and a colour index of 0.
void setDefaultPrefs(Prefs* store) {
  for (const TextPref& pref : kTextPrefs) {
    if (pref.defaultValue) prefsSetString(store, kSection, pref.key, pref.defaultValue);
  }
  for (const PrefKey& pref : kPrefKeys) {
    if (!pref.hasDefault) continue;
    if (pref.kind == PrefKind::Interval) {
      prefsSetInt(store, kSection, pref.key, pref.defaultValue);
    } else {
      prefsSetBool(store, kSection, pref.key, pref.defaultValue);
    }
  }
}

// Every field of the tables is overwritten, so the initial values in AppPrefs do not survive a
// load. The texts are copied into the context and the store can be freed afterwards.
void loadPrefs(AppContext* context, const Prefs* store) {
  for (const TextPref& pref : kTextPrefs) {
    char* text = prefsGetString(store, kSection, pref.key);
    context->prefs.*pref.field = text ? std::optional<std::string>(text) : std::nullopt;
    std::free(text);
  }
  for (const PrefKey& pref : kPrefKeys) context->prefs.*pref.field = readPref(store, pref);
}

void storePrefs(const AppContext* context, Prefs* store) {
  for (const TextPref& pref : kTextPrefs) {
    const std::optional<std::string>& text = context->prefs.*pref.field;
    // An unset text writes no key, which keeps "no language chosen" distinct from a chosen one
    // across a restart.
    if (text) prefsSetString(store, kSection, pref.key, text->c_str());
  }
  for (const PrefKey& pref : kPrefKeys) {
    int value = context->prefs.*pref.field;
    if (pref.kind == PrefKind::Flag) {
      prefsSetBool(store, kSection, pref.key, value);
    } else {
      prefsSetInt(store, kSection, pref.key, value);
    }
  }
}

// The caller owns the returned store and frees it with prefsFree.
Prefs* loadPrefsFile(const AppFolders& folders) {
  std::string path = prefsReadPath(folders);
  Prefs* store = nullptr;
  char* owner = nullptr;
  int version = 0;
  if (prefsLoad(&store, path.c_str(), &owner, &version) != 0) {
    // A file that cannot be loaded is treated like a first run, so its error must not linger for a
    // later trvGetError.
    trvClearError();
    store = prefsCreate(kOwner, kVersion);
    if (store) setDefaultPrefs(store);
    return store;
  }
  // Version 100 and earlier ones pass; 101 is refused, as is a file without an owner.
  bool ours = owner && std::strcmp(owner, kOwner) == 0 && version <= kVersion;
  std::free(owner);
  if (ours) return store;
  prefsFree(store);
  trvSetError(kErrBadFilename, "Sollex Prefs File Invalid");
  return nullptr;
}

// The store starts empty and receives only the keys of the two tables, so other entries of an
// existing file are not carried over.
int savePrefsFile(const AppContext* context) {
  std::error_code error;
  // The overload with an error code does not throw; the function's result comes from the save.
  std::filesystem::create_directories(context->folders.userConfig, error);
  Prefs* store = prefsCreate(kOwner, kVersion);
  if (!store) return trvGetError();
  storePrefs(context, store);
  int rc = prefsSave(store, prefsWritePath(context->folders).c_str());
  prefsFree(store);
  return rc;
}

int getRulerUnitIndex(const AppContext* context) {
  const std::optional<std::string>& name = context->prefs.rulerUnits;
  for (int i = 0; name && i < kRulerUnitCount; ++i) {
    if (*name == kRulerUnits[i].name) return i;
  }
  return 0;
}

// Unlike the ruler unit there is no fallback row, so callers must test for -1 before indexing
// kLanguages.
int getLanguageEntry(const AppContext* context) {
  const std::optional<std::string>& code = context->prefs.language;
  for (int i = 0; code && i < kLanguageCount; ++i) {
    if (*code == kLanguages[i].code) return i;
  }
  return -1;
}

void freeContextStrings(AppContext* context) {
  context->prefs.language.reset();
  context->prefs.rulerUnits.reset();
  context->dataFolder.clear();
  context->fontsDirPath.clear();
}

// The preferences come first: if they are refused, the context is left as it was and
// `*dataFileFound` is not set.
AppContext* initEnvironment(const AppFolders& folders, int* dataFileFound) {
  Prefs* store = loadPrefsFile(folders);
  if (!store) return nullptr;
  gContext = AppContext{};
  gContext.folders = folders;
  loadPrefs(&gContext, store);
  prefsFree(store);
  // With the program folder "/opt/folvo" this gives "/opt/folvo/fonts", and the next line
  // "/opt/folvo/fonts/fonts.dir".
  gContext.dataFolder = joinPath(folders.program, "fonts");
  gContext.fontsDirPath = joinPath(gContext.dataFolder, "fonts.dir");
  std::string dataFile = joinPath(folders.program, "Folvo.dat");
  *dataFileFound = trvFileExists(dataFile.c_str()) ? 1 : 0;
  if (*dataFileFound) {
    gContext.dataFilePath = dataFile;
  } else {
    appPrompt().message({loadStringA(kStrDataFileMissing), loadStringA(kStrAppTitle), PromptIcon::Stop});
  }
  gContext.wordMapPath = joinPath(folders.program, "wordmap.txt");
  gContext.exportDefaults = {2, 3, 1.0f, 0.5f, 0.8824f};
  return &gContext;
}

// The pointer refers to the context's own string and is valid only while that string is unchanged.
const char* contextWordListPath(const AppContext* context) {
  return context && !context->dataFilePath.empty() ? context->dataFilePath.c_str() : nullptr;
}

void freeEnvironment() {
  // Saving has to precede the freeing, or the language and ruler unit would be missing from the
  // file.
  savePrefsFile(&gContext);
  freeContextStrings(&gContext);
}

std::string getQuickStartPath() { return joinPath(gContext.folders.program, "quickstart.pdf"); }

std::string getManualPath() { return joinPath(gContext.folders.program, "manual.pdf"); }
