/*
 * Follows the preferences from the application context into the dialog's choices and back.
 * prefsChoicesFromContext turns stored names and numbers into list rows, ticks and texts;
 * applyPrefsChoices writes them back to the context, the engine's settings and the user name, and
 * reports whether hyphenation changed or the pages need painting again. askPreferences runs the
 * dialog between these two steps, and chooseLanguage checks that a language's patterns are
 * installed. The engine's settings and the user name are reached through free functions and not
 * through the context, so the tests look at both places.
 */
#include "shell/prefs_choices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app_test_helpers.h"
#include "core/base/engine_settings.h"
#include "core/objects/document_raii.h"
#include "core/prefs/prefs.h"
#include "doc/colour/colour_settings.h"
#include "shell/app_context.h"
#include "shell/app_profile.h"
#include "shell/app_tables.h"
#include "shell/window_position.h"

namespace {

// Gives each test an in-memory profile for the user name, a scripted prompt in place of the
// dialogs, and a context whose values mostly differ from the first rows, so that a fallback to row
// 0 is noticed. The engine scope is declared first and is therefore destroyed last, after the
// context and the prompt.
class PrefsChoicesTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setAppProfile(&profile);
    context.prefs.language = "fr_FR";
    context.prefs.rulerUnits = "Points";
    context.prefs.changeColour = 2;
    context.prefs.autoSaveInterval = 12;
    context.prefs.hyphenation = 0;
  }
  void TearDown() override {
    // The profile is a member of the fixture, so its pointer must be withdrawn before the fixture
    // is destroyed.
    setAppProfile(nullptr);
    AppScratchTest::TearDown();
  }
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before a test looks for it.
  void install(const char* patterns) { std::ofstream(dir / patterns) << "patterns"; }

  folvo::EngineScope engine;
  MemoryProfile profile;
  folvo::test::ScriptedPrompt prompt;
  AppContext context;
};

TEST_F(PrefsChoicesTest, DialogShowsTheContextsValues) {
  context.prefs.hyphenation = 1;
  context.prefs.wordWrapSingleLineParas = 0;
  setUserName("Ann Editor");
  const PrefsChoices shown = prefsChoicesFromContext(&context);
  EXPECT_TRUE(shown.hyphenation);
  EXPECT_EQ(shown.language, 3);  // French
  EXPECT_EQ(shown.rulerUnit, 2);  // Points
  EXPECT_EQ(shown.changeColour, 2);
  EXPECT_EQ(shown.minutes, "12");
  EXPECT_TRUE(shown.extendSingleLineParas);  // ticked means 0
  EXPECT_EQ(shown.userName, "Ann Editor");
}

TEST_F(PrefsChoicesTest, UnknownLanguageAndUnitShowTheFirstRows) {
  context.prefs.language = "xx";
  // A unit that is absent and a language that is unknown are two different cases, and both end on
  // row 0.
  context.prefs.rulerUnits.reset();
  const PrefsChoices shown = prefsChoicesFromContext(&context);
  EXPECT_EQ(shown.language, 0);
  EXPECT_EQ(shown.rulerUnit, 0);
  EXPECT_TRUE(shown.userName.empty());
}

// No language chosen: the list shows the one in use, the locale's.
TEST_F(PrefsChoicesTest, WithoutAChosenLanguageTheLocalesIsShown) {
  // Dropping the chosen language lets the default count: en_US is row 1. With the default empty
  // too, the first row is shown.
  context.prefs.language.reset();
  context.defaultLanguage = "en_US";
  EXPECT_EQ(prefsChoicesFromContext(&context).language, 1);
  context.defaultLanguage.clear();
  EXPECT_EQ(prefsChoicesFromContext(&context).language, 0);
}

TEST_F(PrefsChoicesTest, BackupIntervalFallsBackToNineMinutes) {
  const struct {
    const char* typed;
    int minutes;
  } cases[] = {{"15", 15}, {"0", 9}, {"", 9}, {"abc", 9}, {"99999999999", 9}, {"7x", 7}};
  for (const auto& c : cases) EXPECT_EQ(autoSaveMinutes(c.typed), c.minutes) << c.typed;
  PrefsChoices choices = prefsChoicesFromContext(&context);
  // An emptied field must store the fallback of 9 and not keep the 12 set up by the fixture.
  choices.minutes = "";
  applyPrefsChoices(&context, choices);
  EXPECT_EQ(context.prefs.autoSaveInterval, 9);
}

TEST_F(PrefsChoicesTest, OkStoresEveryChoice) {
  // Starting from the context's own values means that just the choices set below can differ.
  PrefsChoices choices = prefsChoicesFromContext(&context);
  choices.hyphenation = true;
  choices.ignoreUpperCase = true;
  choices.ignoreNumbers = false;
  choices.language = 5;
  choices.rulerUnit = 1;
  choices.doAutoSave = true;
  choices.minutes = "3";
  choices.extendSingleLineParas = false;
  choices.removeRedundantClips = true;
  // Longer than a user name may be: of the 120 letters, 99 are kept.
  choices.userName = std::string(120, 'n');
  const PrefsApplied applied = applyPrefsChoices(&context, choices);
  EXPECT_TRUE(applied.hyphenationChanged);
  // Language, ruler unit, line extension and clip removal all change here, yet none of them asks
  // for a repaint.
  EXPECT_FALSE(applied.repaint);
  EXPECT_EQ(context.prefs.hyphenation, 1);
  EXPECT_EQ(context.prefs.ignoreUpperCase, 1);
  EXPECT_EQ(context.prefs.ignoreNumbers, 0);
  // Rows are stored as names, not numbers: row 5 of the languages is de_DE, and row 1 of the units
  // is Centimeters.
  EXPECT_EQ(context.prefs.language, "de_DE");
  EXPECT_EQ(context.prefs.rulerUnits, "Centimeters");
  EXPECT_EQ(context.prefs.doAutoSave, 1);
  EXPECT_EQ(context.prefs.autoSaveInterval, 3);
  // The tick box and the stored value are opposites: unticked is stored as 1. The engine must
  // receive the same value as the context.
  EXPECT_EQ(context.prefs.wordWrapSingleLineParas, 1);
  EXPECT_EQ(fpGetWordWrapSingleLineParas(), 1);
  EXPECT_EQ(context.prefs.removeRedundantClips, 1);
  EXPECT_EQ(fpGetRemoveRedundantClips(), 1);
  EXPECT_EQ(getUserName(), std::string(99, 'n'));
}

// What OK stored is what the next start reads from Folvo.cfg and shows.
TEST_F(PrefsChoicesTest, ChoicesSurviveFolvoCfg) {
  // Has to be set before saving, as the file is written to and read back from the context's
  // folders.
  context.folders.userConfig = (dir / "config").string();
  PrefsChoices choices = prefsChoicesFromContext(&context);
  choices.hyphenation = true;
  choices.language = 1;
  choices.showChanges = true;
  choices.changeColour = 5;
  choices.doAutoSave = true;
  choices.minutes = "25";
  choices.extendSingleLineParas = false;
  choices.removeRedundantClips = true;
  choices.rulerUnit = 3;
  choices.ignoreNumbers = true;
  choices.greekText = true;
  applyPrefsChoices(&context, choices);
  ASSERT_EQ(savePrefsFile(&context), 0);
  Prefs* store = loadPrefsFile(context.folders);
  ASSERT_NE(store, nullptr);
  // A fresh context, so the values checked below can come from nowhere but the file.
  AppContext restarted;
  loadPrefs(&restarted, store);
  // The store is freed before the choices are read, so the context must not depend on it any
  // longer.
  prefsFree(store);
  PrefsChoices shown = prefsChoicesFromContext(&restarted);
  shown.userName = choices.userName;  // kept in the profile, not in Folvo.cfg
  EXPECT_EQ(shown.hyphenation, choices.hyphenation);
  EXPECT_EQ(shown.language, 1);
  EXPECT_TRUE(shown.showChanges);
  EXPECT_EQ(shown.changeColour, 5);
  EXPECT_TRUE(shown.doAutoSave);
  EXPECT_EQ(shown.minutes, "25");
  EXPECT_FALSE(shown.extendSingleLineParas);
  EXPECT_TRUE(shown.removeRedundantClips);
  EXPECT_EQ(shown.rulerUnit, 3);
  EXPECT_TRUE(shown.ignoreNumbers);
  EXPECT_TRUE(shown.greekText);
}

TEST_F(PrefsChoicesTest, UserNameKeepsWholeCharacters) {
  PrefsChoices choices = prefsChoicesFromContext(&context);
  std::string name;
  // 60 characters make 120 bytes. The name has to come back whole, which shows that the limit of
  // 99 counts characters, not bytes.
  for (int i = 0; i < 60; ++i) name += "\xC3\xA9";  // é, two bytes each
  choices.userName = name;
  applyPrefsChoices(&context, choices);
  EXPECT_EQ(getUserName(), name);
  choices.userName = "";
  applyPrefsChoices(&context, choices);
  // An empty name removes the stored one instead of storing an empty text.
  EXPECT_FALSE(hasUserName());
}

TEST_F(PrefsChoicesTest, OnlyTheUserNameChangesNoEngineSettingAndNoRepaint) {
  // Brings the engine into line with the context first; otherwise applying the choices could
  // change a setting that had merely not been passed on yet.
  applyEnginePrefs(&context);
  FPColour before{};
  ASSERT_EQ(fpGetChangeCol(&before), 1);
  const int clips = fpGetRemoveRedundantClips(), wrap = fpGetWordWrapSingleLineParas();
  PrefsChoices choices = prefsChoicesFromContext(&context);
  choices.userName = "Someone";
  const PrefsApplied applied = applyPrefsChoices(&context, choices);
  EXPECT_FALSE(applied.repaint);
  EXPECT_FALSE(applied.hyphenationChanged);
  FPColour after{};
  ASSERT_EQ(fpGetChangeCol(&after), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(after.comps[i], before.comps[i]);
  EXPECT_EQ(fpGetRemoveRedundantClips(), clips);
  EXPECT_EQ(fpGetWordWrapSingleLineParas(), wrap);
}

TEST_F(PrefsChoicesTest, ShowChangesAndColourRepaintAndSetTheChangeColour) {
  PrefsChoices choices = prefsChoicesFromContext(&context);
  choices.showChanges = true;
  choices.changeColour = 4;  // orange
  EXPECT_TRUE(applyPrefsChoices(&context, choices).repaint);
  FPColour colour{};
  ASSERT_EQ(fpGetChangeCol(&colour), 1);
  EXPECT_FLOAT_EQ(colour.comps[0], 1.0f);
  EXPECT_NEAR(colour.comps[1], 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(colour.comps[2], 0.0f);
  // The first call stored these choices, so the same ones compared again show no difference.
  EXPECT_FALSE(applyPrefsChoices(&context, choices).repaint);  // nothing changed since
  choices.showChanges = false;
  // Hiding the changes alters the page as much as showing them, so it needs a repaint too.
  EXPECT_TRUE(applyPrefsChoices(&context, choices).repaint);
  EXPECT_EQ(context.prefs.showChanges, 0);
  choices.greekText = true;
  EXPECT_TRUE(applyPrefsChoices(&context, choices).repaint) << "small text is drawn otherwise";
  EXPECT_EQ(context.prefs.greekText, 1);
}

// The dialog is offered the context's choices; what its OK returns is
// applied, a cancel changes nothing.
TEST_F(PrefsChoicesTest, TheDialogOffersTheContextAndItsOkIsApplied) {
  // The queued edit plays the user: it alters the choices the dialog was offered, and the dialog
  // then ends with OK.
  prompt.prefsEdits.push_back([](PrefsChoices* chosen) {
    chosen->rulerUnit = 1;
    chosen->showChanges = true;
    chosen->userName = "Ann Editor";
  });
  PrefsApplied applied;
  ASSERT_TRUE(askPreferences(&context, &applied));
  ASSERT_EQ(prompt.prefsOffers.size(), 1u);
  EXPECT_EQ(prompt.prefsOffers[0].rulerUnit, 2);  // Points
  EXPECT_EQ(prompt.prefsOffers[0].language, 3);   // French
  EXPECT_FALSE(prompt.prefsOffers[0].showChanges);
  EXPECT_TRUE(applied.repaint);
  EXPECT_EQ(context.prefs.rulerUnits, "Centimeters");
  EXPECT_EQ(context.prefs.showChanges, 1);
  EXPECT_EQ(getUserName(), "Ann Editor");

  // Cleared so that the repaint reported by the first dialog is not taken for an answer of the
  // second.
  applied = {};
  // No edit is left in the queue, and the prompt then answers as a cancelled dialog. The choices
  // were still offered, which is why there are two offers below.
  EXPECT_FALSE(askPreferences(&context, &applied));
  ASSERT_EQ(prompt.prefsOffers.size(), 2u);
  EXPECT_EQ(prompt.prefsOffers[1].rulerUnit, 1) << "offered as stored";
  EXPECT_FALSE(applied.repaint);
  EXPECT_EQ(context.prefs.rulerUnits, "Centimeters");
  EXPECT_EQ(context.prefs.showChanges, 1);
}

TEST_F(PrefsChoicesTest, InstalledLanguageIsAccepted) {
  install("dehyphn.tex");
  // Row 5 is German, whose patterns were just installed, so the row asked for is returned and not
  // the earlier row 0, and nobody is asked anything.
  EXPECT_EQ(chooseLanguage(dir.string(), 5, 0), 5);
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(PrefsChoicesTest, MissingLanguageOffersTheDownloadAndKeepsTheAcceptedOne) {
  folvo::test::RecordingOpener opener;
  prompt.answers = {PromptAnswer::No};
  // The patterns for row 5 are missing, so the row accepted before, 1, is returned. Answering No
  // leaves it at the one question, and no address is opened.
  EXPECT_EQ(chooseLanguage(dir.string(), 5, 1), 1);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text,
            "German language support is not currently installed.\nDo you want to download the German language "
            "installer now?\n\nOnce installed please try selecting German again.");
  EXPECT_TRUE(opener.uris.empty());

  prompt.answers = {PromptAnswer::Yes};
  // Yes opens the download page but still returns row 1, because nothing is installed yet. The
  // language name goes into the address encoded: the blank as %20 and the brackets as %28 and %29.
  EXPECT_EQ(chooseLanguage(dir.string(), 0, 1), 1);
  ASSERT_EQ(opener.uris.size(), 1u);
  EXPECT_EQ(opener.uris[0], "https://www.tarvel.example/site/langDownload2.php?lang=English%20%28UK%29");
  // The messages add up over both calls: the first question, the second question, and a further
  // message after Yes that names the address opened.
  ASSERT_EQ(prompt.messages.size(), 3u);
  EXPECT_NE(prompt.messages[2].text.find(opener.uris[0]), std::string::npos);
}

}  // namespace
