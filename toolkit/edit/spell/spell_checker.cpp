// The shared checker's life: made from Aspell's configuration, counted by
// its holders, replaced for another language, closed with its word lists
// saved.
#include "edit/spell/spell_checker.h"

#include <aspell.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/base/error_status.h"
#include "edit/spell/spell_checker_internal.h"

namespace {

struct Shared {
  TRVSpellChecker* checker = nullptr;
  std::string folder;
  std::string language;
};

Shared& shared() {
  static Shared state;
  return state;
}

struct ConfigDelete {
  void operator()(AspellConfig* config) const { delete_aspell_config(config); }
};

// Saves the word lists and frees the checker: 0 or 22.
int closeChecker(TRVSpellChecker* checker) {
  int rc = 0;
  aspell_speller_save_all_word_lists(checker->speller);
  if (aspell_speller_error_number(checker->speller) != 0)
    rc = trvSetError(kErrWriteFailed, "Save of Word List Failed - %s\n", aspell_speller_error_message(checker->speller));
  delete_aspell_speller(checker->speller);
  delete checker;
  return rc;
}

AspellSpeller* newSpeller(const std::string& folder, const char* language) {
  std::unique_ptr<AspellConfig, ConfigDelete> config(new_aspell_config());
  if (!config) {
    trvSetError(kErrCreateFailed, "Aspell Config Create failed");
    return nullptr;
  }
  const std::string personal = folder + "/spellcheck/pers";
  std::error_code ignored;
  std::filesystem::create_directories(personal, ignored);
  aspell_config_replace(config.get(), "home-dir", personal.c_str());
  aspell_config_replace(config.get(), "encoding", "utf-8");
  aspell_config_replace(config.get(), "lang", language);
  AspellCanHaveError* made = new_aspell_speller(config.get());
  if (aspell_error_number(made) != 0) {
    trvSetError(kErrCreateFailed, "Spell Checker Create Failed - %s\n", aspell_error_message(made));
    delete_aspell_can_have_error(made);
    return nullptr;
  }
  return to_aspell_speller(made);
}

}  // namespace

TRVSpellChecker* trvSpellCheckerCreate(const char* folder, const char* language) {
  if (!folder || !language) {
    trvSetError(kErrCreateFailed, "Aspell Config Create failed");
    return nullptr;
  }
  Shared& state = shared();
  if (state.checker && state.folder == folder && state.language == language) {
    ++state.checker->holders;
    return state.checker;
  }
  AspellSpeller* speller = newSpeller(folder, language);
  if (!speller) return nullptr;
  auto* checker = new (std::nothrow) TRVSpellChecker;
  if (!checker) {
    delete_aspell_speller(speller);
    trvSetError(kErrOutOfMemory, "Could not generate spell checker memory");
    return nullptr;
  }
  checker->speller = speller;
  if (state.checker && state.checker->holders > 0) {
    state.checker->replaced = true;  // closed by its last holder's release
  } else if (state.checker && closeChecker(state.checker) != 0) {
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
  if (checker->holders > 0) --checker->holders;
  checker->ignored.clear();
  if (checker->replaced && checker->holders == 0) closeChecker(checker);
  return 0;
}

int trvSpellCheckerClose() {
  Shared& state = shared();
  if (!state.checker) return 0;
  TRVSpellChecker* checker = state.checker;
  state = {};
  return closeChecker(checker);
}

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
  std::unique_ptr<AspellConfig, ConfigDelete> config(new_aspell_config());
  if (!config || !language) return 0;
  AspellDictInfoEnumeration* dictionaries = aspell_dict_info_list_elements(get_aspell_dict_info_list(config.get()));
  int found = 0;
  while (const AspellDictInfo* info = aspell_dict_info_enumeration_next(dictionaries)) {
    if (info->code && std::string(info->code) == language) found = 1;
  }
  delete_aspell_dict_info_enumeration(dictionaries);
  return found;
}

int32_t trvSpellCheckerHolders() { return shared().checker ? shared().checker->holders : 0; }
