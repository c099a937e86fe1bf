// The language of spelling and hyphenation: the one chosen, else the
// user's locale's where its support is installed, else UK English.
#include "shell/spell_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "edit/spell/spell_checker.h"
#include "shell/app_context.h"
#include "shell/app_tables.h"

namespace {

TEST(SpellLanguage, LocaleNamesToRows) {
  const struct {
    const char* locale;
    const char* code;  // null: no row
  } rows[] = {
      {"en_US.UTF-8", "en_US"}, {"en_GB", "en_GB"},     {"en_AU.UTF-8", "en_GB"}, {"de_AT.UTF-8@euro", "de_DE"},
      {"fr_CA.utf8", "fr_FR"},  {"es_MX.UTF-8", "es"},  {"it_IT", "it"},          {"es", "es"},
      {"C", nullptr},           {"C.UTF-8", nullptr},   {"POSIX", nullptr},       {"", nullptr},
      {"nl_NL.UTF-8", nullptr}, {"english", nullptr},
  };
  for (const auto& row : rows) {
    const int found = localeLanguageRow(row.locale);
    if (!row.code) {
      EXPECT_EQ(found, -1) << row.locale;
      continue;
    }
    ASSERT_GE(found, 0) << row.locale;
    EXPECT_STREQ(kLanguages[found].code, row.code) << row.locale;
  }
}

// Only a language whose support is installed is taken; others fall back.
TEST(SpellLanguage, TheLocalesLanguageWhenInstalled) {
  const auto onlyUsEnglish = [](int row) { return std::string(kLanguages[row].code) == "en_US"; };
  EXPECT_EQ(languageForLocale("en_US.UTF-8", onlyUsEnglish), "en_US");
  EXPECT_EQ(languageForLocale("de_DE.UTF-8", onlyUsEnglish), "en_GB");
  EXPECT_EQ(languageForLocale("C", onlyUsEnglish), "en_GB");
  EXPECT_EQ(languageForLocale("de_DE.UTF-8", [](int) { return true; }), "de_DE");
}

TEST(SpellLanguage, TheEnvironmentsLocaleInOrder) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string kept[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    if (value) kept[i] = value;
  }
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_MESSAGES", "", 1);
  unsetenv("LC_ALL");
  EXPECT_EQ(environmentLocale(), "fr_FR.UTF-8") << "an empty one counts as none";
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  EXPECT_EQ(environmentLocale(), "de_DE.UTF-8");
  setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_EQ(environmentLocale(), "en_US.UTF-8");
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], kept[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

// The chosen language rules; without one the start-up's default; without
// that UK English. The row of a code not in the table is UK English's.
TEST(SpellLanguage, ChosenThenDefaultThenUkEnglish) {
  AppContext context;
  EXPECT_EQ(spellLanguage(&context), "en_GB");
  EXPECT_EQ(spellLanguage(nullptr), "en_GB");
  context.defaultLanguage = "en_US";
  EXPECT_EQ(spellLanguage(&context), "en_US");
  EXPECT_STREQ(kLanguages[spellLanguageRow(&context)].code, "en_US");
  context.prefs.language = "de_DE";
  EXPECT_EQ(spellLanguage(&context), "de_DE");
  EXPECT_STREQ(kLanguages[spellLanguageRow(&context)].code, "de_DE");
  EXPECT_STREQ(spellLanguageName(&context), "German");
  context.prefs.language = "xx";
  EXPECT_EQ(spellLanguageRow(&context), 0);
  // The Spelling window names the language, not its code.
  EXPECT_STREQ(spellLanguageName(&context), "English (UK)");
  EXPECT_STREQ(spellLanguageName(nullptr), "English (UK)");
}

// Aspell's dictionaries as installed: the English ones the project
// installs, none for a made-up code.
TEST(SpellLanguage, AspellDictionariesAsInstalled) {
  if (!trvSpellHasDictionary("en_GB")) GTEST_SKIP() << "no English dictionary for Aspell";
  EXPECT_TRUE(trvSpellHasDictionary("en_US"));
  EXPECT_FALSE(trvSpellHasDictionary("xx_YY"));
  EXPECT_FALSE(trvSpellHasDictionary(nullptr));
}

}  // namespace
