#pragma once
// The language of spelling and hyphenation: the one chosen in Preferences,
// else the language of the user's locale where its dictionary and its
// hyphenation patterns are installed, else UK English (the one shipped).
#include <functional>
#include <string>

struct AppContext;

constexpr const char* kFallbackLanguage = "en_GB";

// The locale the environment names for messages: LC_ALL, else LC_MESSAGES,
// else LANG (the first set and not empty); empty without one.
std::string environmentLocale();

// The row of kLanguages for a locale name ("fr_CA.UTF-8@euro"): the row of
// its language and territory, else the first row of its language ("de_AT"
// gives de_DE); -1 for "C", "POSIX", none or a language not in the table.
int localeLanguageRow(const std::string& locale);

// The language taken when none is chosen: the locale's row when
// `installed` (given the row) says its support is installed, else en_GB.
std::string languageForLocale(const std::string& locale, const std::function<bool(int row)>& installed);
// The same for the environment's locale, with Aspell's dictionaries and
// the hyphenation patterns in `programFolder`.
std::string localeLanguage(const std::string& programFolder);

// The language in use: the context's chosen one, else its default (the
// locale's, localeLanguage, looked up at the first call and kept), else en_GB.
std::string spellLanguage(const AppContext* context);
// Its row in kLanguages; 0 (en_GB) for a code not there.
int spellLanguageRow(const AppContext* context);
// Its name as the user reads it ("English (UK)").
const char* spellLanguageName(const AppContext* context);
