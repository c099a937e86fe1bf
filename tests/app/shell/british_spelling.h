#pragma once
// The British checker for the spelling tests: while it lives the language
// preference is "en_GB" and the personal word list goes to a scratch
// folder (XDG_DATA_HOME); when it goes the shared checker is closed and
// both are put back.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "edit/spell/spell_checker.h"
#include "shell/app_context.h"
#include "shell/spell_lookup.h"

namespace folvo::test {

class BritishSpelling {
 public:
  explicit BritishSpelling(const std::filesystem::path& folder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    hadDataHome_ = old != nullptr;
    if (old) savedDataHome_ = old;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    getAppContext()->prefs.language = "en_GB";
  }
  ~BritishSpelling() {
    appCloseSpellChecker();
    getAppContext()->prefs.language.reset();
    if (hadDataHome_) setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  BritishSpelling(const BritishSpelling&) = delete;
  BritishSpelling& operator=(const BritishSpelling&) = delete;

  // Whether Aspell has the British dictionary here.
  static bool Available() {
    TRVSpellChecker* probe = trvSpellCheckerCreate(trvSpellUserFolder().c_str(), "en_GB");
    if (probe) trvSpellCheckerRelease(probe);
    return probe != nullptr;
  }

 private:
  std::string savedDataHome_;
  bool hadDataHome_ = false;
};

}  // namespace folvo::test
