/*
 * Checks how preferences travel from a Folvo.cfg file into an AppContext and back to disk, and
 * which paths the environment sets up. A test writes a file into a scratch program folder,
 * loadPrefsFile checks it and returns a store, and loadPrefs fills the context from that store,
 * which the caller then frees. The later tests go through initEnvironment, which does the loading
 * itself, and freeEnvironment, which saves. They need a scripted prompt in place first, because a
 * missing data file puts up a message.
 */
#include "shell/app_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "core/prefs/prefs.h"
#include "shell/app_tables.h"

namespace {

namespace fs = std::filesystem;

class AppPrefsTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    folders.program = (dir / "program").string();
    folders.userConfig = (dir / "config" / "Tarvel" / "Folvo").string();
    // Only the program folder is made. The user's folder doesn't exist yet, so saving has to
    // create it.
    fs::create_directories(folders.program);
  }
  // Replaces any earlier file. The stream is a temporary, closed at the end of the statement, so
  // the text is on disk before a test loads it. Entries in the body have the form "Key =value;"
  // with a CR LF ending.
  void writeShipped(const std::string& body, const std::string& owner = "FOLVO", int version = 100) {
    std::ofstream(dir / "program" / "Folvo.cfg")
        << "TARVEL PREFS\r\nOWNER:" << owner << "\r\nVERSION:" << version << "\r\n\r\n[PREFS]\r\n"
        << body << "[-- END --]\r\n";
  }
  // Uses EXPECT and a null check because gtest's ASSERT macros can't be used in a function that
  // returns a value. The store is freed before the context is returned, so the context must not
  // depend on it.
  AppContext contextFrom(const std::string& body) {
    writeShipped(body);
    Prefs* store = loadPrefsFile(folders);
    EXPECT_NE(store, nullptr);
    AppContext context;
    if (store) loadPrefs(&context, store);
    prefsFree(store);
    return context;
  }
  AppFolders folders;
};

// With no file in either folder the loader returns a store of built-in entries instead of failing.
// "Change Colour" isn't one of them, so its 0 comes from loadPrefs.
TEST_F(AppPrefsTest, NewStoreHoldsTheElevenDefaults) {
  Prefs* store = loadPrefsFile(folders);
  ASSERT_NE(store, nullptr);
  int keys = 0;
  for (PrefsSection* section = store->sections; section; section = section->next) {
    for (PrefsSectionEntry* entry = section->entries; entry; entry = entry->next) ++keys;
  }
  EXPECT_EQ(keys, 11);
  EXPECT_EQ(prefsGetIstr(store, "PREFS", "Change Colour"), nullptr);
  AppContext context;
  loadPrefs(&context, store);
  prefsFree(store);
  EXPECT_FALSE(context.prefs.language.has_value()) << "the language follows the locale until chosen";
  EXPECT_EQ(context.prefs.rulerUnits, "Inches");
  EXPECT_EQ(context.prefs.hyphenation, 1);
  EXPECT_EQ(context.prefs.ignoreNumbers, 1);
  EXPECT_EQ(context.prefs.ignoreUpperCase, 1);
  EXPECT_EQ(context.prefs.showChanges, 0);
  EXPECT_EQ(context.prefs.changeColour, 0);
  EXPECT_EQ(context.prefs.doAutoSave, 1);
  EXPECT_EQ(context.prefs.autoSaveInterval, 9);
  EXPECT_EQ(context.prefs.wordWrapSingleLineParas, 0);
  EXPECT_EQ(context.prefs.removeRedundantClips, 1);
  EXPECT_EQ(context.prefs.subsetFonts, 1);
  EXPECT_EQ(context.prefs.greekText, 0);
}

// A file that lacks a key is not the same as no file: auto save and the removal of redundant clips
// are 1 in a new store but 0 here, while the interval stays 9 and font subsetting 1.
TEST_F(AppPrefsTest, MissingKeysTakeTheirReadingDefaults) {
  AppContext context = contextFrom("Hyphenation =true;\r\n");
  EXPECT_FALSE(context.prefs.language.has_value());
  EXPECT_FALSE(context.prefs.rulerUnits.has_value());
  EXPECT_EQ(context.prefs.autoSaveInterval, 9);
  EXPECT_EQ(context.prefs.subsetFonts, 1);
  EXPECT_EQ(context.prefs.removeRedundantClips, 0);
  EXPECT_EQ(context.prefs.doAutoSave, 0);
  EXPECT_EQ(context.prefs.changeColour, 0);
  EXPECT_EQ(getRulerUnitIndex(&context), 0);
  EXPECT_EQ(getLanguageEntry(&context), -1);
}

// Switches accept 1 and "true" in either case, and "yes" counts as 0. Numbers follow C prefixes,
// so 0x3 is 3 and 010 is octal 8; an empty value gives 0.
TEST_F(AppPrefsTest, ValueForms) {
  struct Case {
    const char* body;
    // A pointer to member lets one loop check a different field in each row.
    int AppPrefs::*field;
    int expected;
  };
  const Case cases[] = {
      {"Auto Save Interval = 5;\r\n", &AppPrefs::autoSaveInterval, 5},
      {"Hyphenation =1;\r\n", &AppPrefs::hyphenation, 1},
      {"Hyphenation =TRUE;\r\n", &AppPrefs::hyphenation, 1},
      {"Hyphenation =yes;\r\n", &AppPrefs::hyphenation, 0},
      {"Change Colour =0x3;\r\n", &AppPrefs::changeColour, 3},
      {"Change Colour =010;\r\n", &AppPrefs::changeColour, 8},
      {"Change Colour =;\r\n", &AppPrefs::changeColour, 0},
      {"Subset Fonts =0;\r\n", &AppPrefs::subsetFonts, 0},
      {"Greek Small Text =true;\r\n", &AppPrefs::greekText, 1},
      {"Hyphenation =true;\r\n", &AppPrefs::greekText, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(contextFrom(c.body).prefs.*c.field, c.expected);
  }
}

// An unacceptable file gives null and an error, with no fall back to the defaults. Version 101 is
// refused, while 99 and the usual 100 load.
TEST_F(AppPrefsTest, OwnerAndVersionDecide) {
  writeShipped("", "FOLVO", 101);
  EXPECT_EQ(loadPrefsFile(folders), nullptr);
  EXPECT_EQ(trvGetError(), 6);
  EXPECT_STREQ(trvGetErrorMsg(), "Sollex Prefs File Invalid");
  writeShipped("", "OTHER", 100);
  EXPECT_EQ(loadPrefsFile(folders), nullptr);
  writeShipped("", "FOLVO", 99);
  Prefs* store = loadPrefsFile(folders);
  EXPECT_NE(store, nullptr);
  prefsFree(store);
}

// Names must match in case: "Picas" is 3 but "picas" gives 0, the same index as a missing key. An
// unmatched language gives -1 instead, so callers must check for it before using it as an index.
TEST_F(AppPrefsTest, RulerUnitsAndLanguages) {
  struct Case {
    const char* body;
    int ruler;
    int language;
  };
  const Case cases[] = {
      {"Ruler Units =Centimeters;\r\nLanguage =de_DE;\r\n", 1, 5},
      {"Ruler Units =Picas;\r\nLanguage =es;\r\n", 3, 2},
      {"Ruler Units =picas;\r\nLanguage =en_gb;\r\n", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    AppContext context = contextFrom(c.body);
    EXPECT_EQ(getRulerUnitIndex(&context), c.ruler);
    EXPECT_EQ(getLanguageEntry(&context), c.language);
  }
  EXPECT_EQ(changeColourFor(4).green, 128);
  EXPECT_EQ(changeColourFor(6).red, 255);
  // An index below the range still returns a colour.
  EXPECT_EQ(changeColourFor(-1).green, 0);
}

TEST_F(AppPrefsTest, SaveGoesToTheUserFolderAndReadsBack) {
  writeShipped("Language =fr_FR;\r\n");
  folvo::test::ScriptedPrompt prompt;
  int dataFile = -1;
  AppContext* context = initEnvironment(folders, &dataFile);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->prefs.language, "fr_FR");
  context->prefs.autoSaveInterval = 15;
  context->prefs.rulerUnits = "Points";
  // This is the step that saves. The context pointer is not used again until initEnvironment
  // returns a new one.
  freeEnvironment();
  std::string shipped = (dir / "program" / "Folvo.cfg").string();
  std::ifstream in(shipped);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("Auto Save Interval"), std::string::npos) << "the shipped file stays";
  // Once the user's file exists it is the one read, ahead of the shipped file.
  ASSERT_EQ(prefsReadPath(folders), prefsWritePath(folders));
  context = initEnvironment(folders, &dataFile);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->prefs.autoSaveInterval, 15);
  EXPECT_EQ(context->prefs.rulerUnits, "Points");
  // The language was set only in the shipped file, so the save must write unchanged values as well
  // as the two edited ones.
  EXPECT_EQ(context->prefs.language, "fr_FR");
  for (const fs::directory_entry& entry : fs::directory_iterator(folders.userConfig)) {
    EXPECT_EQ(entry.path().filename(), "Folvo.cfg") << "no temporary file is left";
  }
  freeContextStrings(context);
}

// A missing data file is reported but not fatal: the context is still returned, with dataFile at 0
// and an empty data file path.
TEST_F(AppPrefsTest, EnvironmentPathsAndMissingDataFile) {
  folvo::test::ScriptedPrompt prompt;
  int dataFile = -1;
  AppContext* context = initEnvironment(folders, &dataFile);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(dataFile, 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "The Folvo data file is missing.");
  EXPECT_EQ(prompt.messages[0].caption, "Folvo");
  EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Stop);
  EXPECT_EQ(context->dataFolder, folders.program + "/fonts");
  EXPECT_EQ(context->fontsDirPath, folders.program + "/fonts/fonts.dir");
  EXPECT_EQ(context->wordMapPath, folders.program + "/wordmap.txt");
  EXPECT_TRUE(context->dataFilePath.empty());
  EXPECT_EQ(context->exportDefaults.ratio, 0.8824f);

  std::ofstream(dir / "program" / "Folvo.dat") << "words";
  context = initEnvironment(folders, &dataFile);
  EXPECT_EQ(dataFile, 1);
  EXPECT_EQ(context->dataFilePath, folders.program + "/Folvo.dat");
  // Still one message, the one from the first call, so finding the file adds none.
  EXPECT_EQ(prompt.messages.size(), 1u);

  // Empty folders must give relative paths: "fonts", not "/fonts", which would point at the root.
  AppFolders relative;
  context = initEnvironment(relative, &dataFile);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->dataFolder, "fonts");
  EXPECT_EQ(context->fontsDirPath, "fonts/fonts.dir");
  EXPECT_EQ(context->wordMapPath, "wordmap.txt");
  freeContextStrings(context);
}

}  // namespace
