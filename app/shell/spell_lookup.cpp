#include "shell/spell_lookup.h"

#include <string>

#include "edit/spell/spell_checker.h"
#include "shell/app_context.h"

int checkWordCallback(const char16_t* word) {
  const std::string language = getAppContext()->prefs.language.value_or("en_GB");
  TRVSpellChecker* checker = trvSpellCheckerCreate(trvSpellUserFolder().c_str(), language.c_str());
  if (!checker) return 0;
  const int known = trvSpellCheckerCheckWord(checker, word, nullptr, nullptr, 0, 0);
  trvSpellCheckerRelease(checker);
  return known;
}

void appCloseSpellChecker() { trvSpellCheckerClose(); }
