/*
 * Settles on a language code in steps of falling priority and turns codes into rows of kLanguages.
 * The preference in the context wins outright; otherwise the locale is read from the environment,
 * matched to a row and accepted only if its support is installed. That result is stored in the
 * context, so later calls skip the environment and the dictionary lookup. Callers that need a row
 * or a display name go through spellLanguage first.
 */
#include "shell/spell_language.h"

#include <cstdlib>
#include <string_view>

#include "edit/spell/spell_checker.h"
#include "shell/app_context.h"
#include "shell/app_tables.h"
#include "shell/prefs_choices.h"

namespace {

int rowOfCode(std::string_view code) {
  for (int row = 0; row < kLanguageCount; ++row) {
    if (code == kLanguages[row].code) return row;
  }
  return -1;
}

std::string_view languagePart(std::string_view code) { return code.substr(0, code.find('_')); }

}  // namespace

std::string environmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

int localeLanguageRow(const std::string& locale) {
  // Cuts encoding and modifier, so "fr_CA.UTF-8@euro" is matched as "fr_CA" and "C.UTF-8" as "C".
  const std::string_view name = std::string_view(locale).substr(0, locale.find_first_of(".@"));
  if (const int row = rowOfCode(name); row >= 0) return row;
  const std::string_view language = languagePart(name);
  if (language.empty() || language == "C" || language == "POSIX") return -1;
  for (int row = 0; row < kLanguageCount; ++row) {
    if (languagePart(kLanguages[row].code) == language) return row;
  }
  return -1;
}

std::string languageForLocale(const std::string& locale, const std::function<bool(int row)>& installed) {
  const int row = localeLanguageRow(locale);
  // The range test comes first because installed() and the table index both need a real row.
  return row >= 0 && installed(row) ? kLanguages[row].code : kFallbackLanguage;
}

std::string localeLanguage(const std::string& programFolder) {
  return languageForLocale(environmentLocale(), [&](int row) {
    return trvSpellHasDictionary(kLanguages[row].code) && isLanguageInstalled(programFolder, row);
  });
}

std::string spellLanguage(const AppContext* context) {
  if (context && context->prefs.language) return *context->prefs.language;
  // The locale's language is looked up when first needed, not at start:
  // asking for Aspell's dictionaries opens the spell checker's library.
  if (context && context->defaultLanguage.empty() && !context->folders.program.empty())
    context->defaultLanguage = localeLanguage(context->folders.program);
  // With no program folder set, nothing is stored, so a later call can still look the locale up.
  return context && !context->defaultLanguage.empty() ? context->defaultLanguage : kFallbackLanguage;
}

int spellLanguageRow(const AppContext* context) {
  const int row = rowOfCode(spellLanguage(context));
  return row < 0 ? 0 : row;
}

const char* spellLanguageName(const AppContext* context) { return kLanguages[spellLanguageRow(context)].displayName; }
