// The shared checker's life: made from Aspell's configuration, counted by
// its holders, replaced for another language, closed with its word lists
// saved.
#include "edit/spell/spell_checker.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/base/error_status.h"
#include "edit/spell/spell_checker_internal.h"
#include "edit/spell/spell_library.h"

namespace {

// The folder and language are those the checker was made with; they mean something only while
// `checker` is set.
struct Shared {
  TRVSpellChecker* checker = nullptr;
  std::string folder;
  std::string language;
};

Shared& shared() {
  static Shared state;
  return state;
}

using Config = std::unique_ptr<AspellConfig, decltype(SpellFunctions::deleteConfig)>;

// Saves the word lists and frees the checker: 0 or 22. A checker exists only
// once the library was loaded.
int closeChecker(TRVSpellChecker* checker) {
  // The dereference relies on a checker having been made through these functions, so they are
  // loaded by now.
  const SpellFunctions& aspell = *spellFunctions();
  int rc = 0;
  aspell.saveAllWordLists(checker->speller);
  // The error state and its message belong to the speller, so both are read before it is deleted.
  // A failed save changes only the result; the checker is freed either way.
  if (aspell.spellerErrorNumber(checker->speller) != 0)
    rc = trvSetError(kErrWriteFailed, "Save of Word List Failed - %s\n", aspell.spellerErrorMessage(checker->speller));
  aspell.deleteSpeller(checker->speller);
  delete checker;
  return rc;
}

// Builds a speller from a temporary configuration, which the unique_ptr frees on every path. Null
// means the error has been set.
AspellSpeller* newSpeller(const SpellFunctions& aspell, const std::string& folder, const char* language) {
  Config config(aspell.newConfig(), aspell.deleteConfig);
  if (!config) {
    trvSetError(kErrCreateFailed, "Aspell Config Create failed");
    return nullptr;
  }
  const std::string personal = folder + "/spellcheck/pers";
  std::error_code ignored;
  // The error_code overload keeps a file system failure from throwing out of here.
  std::filesystem::create_directories(personal, ignored);
  aspell.configReplace(config.get(), "home-dir", personal.c_str());
  aspell.configReplace(config.get(), "encoding", "utf-8");
  aspell.configReplace(config.get(), "lang", language);
  AspellCanHaveError* made = aspell.newSpeller(config.get());
  // Aspell returns one object that is either an error or a speller. An error must be deleted as
  // such; otherwise toSpeller turns the same object into the speller.
  if (aspell.errorNumber(made) != 0) {
    trvSetError(kErrCreateFailed, "Spell Checker Create Failed - %s\n", aspell.errorMessage(made));
    aspell.deleteCanHaveError(made);
    return nullptr;
  }
  return aspell.toSpeller(made);
}

}  // namespace

TRVSpellChecker* trvSpellCheckerCreate(const char* folder, const char* language) {
  if (!folder || !language) {
    trvSetError(kErrCreateFailed, "Aspell Config Create failed");
    return nullptr;
  }
  Shared& state = shared();
  // A checker whose holders have all released it is still found here: its count goes from 0 back
  // to 1 and its Change All pairs are still there.
  if (state.checker && state.folder == folder && state.language == language) {
    ++state.checker->holders;
    return state.checker;
  }
  const SpellFunctions* aspell = spellFunctions();
  if (!aspell) return nullptr;
  // The new speller is made before the old checker is touched, so a missing dictionary leaves the
  // shared one in use.
  AspellSpeller* speller = newSpeller(*aspell, folder, language);
  if (!speller) return nullptr;
  auto* checker = new (std::nothrow) TRVSpellChecker;
  if (!checker) {
    aspell->deleteSpeller(speller);
    trvSetError(kErrOutOfMemory, "Could not generate spell checker memory");
    return nullptr;
  }
  checker->speller = speller;
  // With "en_GB" held once, a request for "en_US" marks the old checker replaced and shares a new
  // one with 1 holder; releasing the old handle takes its count to 0 and closes it.
  if (state.checker && state.checker->holders > 0) {
    state.checker->replaced = true;  // closed by its last holder's release
  } else if (state.checker && closeChecker(state.checker) != 0) {
    // The old checker is freed even though its save failed, so the pointer is dropped, and the new
    // one is closed as well.
    state.checker = nullptr;
    closeChecker(checker);
    return nullptr;
  }
  checker->holders = 1;
  state = {checker, folder, language};
  return checker;
}

int trvSpellCheckerRelease(TRVSpellChecker* checker) {
  if (!checker) return 0;
  // The test keeps a surplus release from taking the count below zero.
  if (checker->holders > 0) --checker->holders;
  checker->ignored.clear();
  if (checker->replaced && checker->holders == 0) closeChecker(checker);
  return 0;
}

int trvSpellCheckerClose() {
  Shared& state = shared();
  if (!state.checker) return 0;
  TRVSpellChecker* checker = state.checker;
  // The record is emptied first, so whatever the save returns, the next create starts afresh.
  state = {};
  return closeChecker(checker);
}

// An empty variable counts as unset, and without HOME the path starts at the current directory.
// HOME=/home/u alone gives a folder below /home/u/.local/share.
std::string trvSpellUserFolder() {
  const char* given = std::getenv("XDG_DATA_HOME");
  std::string base = given && *given ? given : "";
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/Tarvel/Folvo";
}

int trvSpellHasDictionary(const char* language) {
  const SpellFunctions* aspell = spellFunctions();
  if (!aspell || !language) return 0;
  Config config(aspell->newConfig(), aspell->deleteConfig);
  if (!config) return 0;
  AspellDictInfoEnumeration* dictionaries = aspell->dictInfoListElements(aspell->dictInfoList(config.get()));
  int found = 0;
  while (const AspellDictInfo* info = aspell->dictInfoEnumerationNext(dictionaries)) {
    // The code must match exactly: "en" does not find "en_US".
    if (info->code && std::string(info->code) == language) found = 1;
  }
  aspell->deleteDictInfoEnumeration(dictionaries);
  return found;
}

// Holders of a replaced checker are not counted.
int32_t trvSpellCheckerHolders() { return shared().checker ? shared().checker->holders : 0; }
