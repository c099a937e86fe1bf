/*
 * Binds GNU Aspell's C interface at run time instead of at link time, so the program starts
 * without the library installed. The finder fills a table of function pointers from the library's
 * exported names, and the accessor hands that table to the checker code. Callers must test the
 * result for null before the first use; code that already has a checker may rely on it.
 */
#include "edit/spell/spell_library.h"

#include "core/base/system_library.h"

namespace {

// Aspell's library name has stood since its 0.60 release.
constexpr char kAspellName[] = "libaspell.so.15";

// Each line ties an exported name to its field. The names are plain strings, so the compiler
// cannot tell when one is paired with the wrong field. A function added to SpellFunctions needs a
// line here too, or its pointer is never looked up.
void findSpellFunctions(SystemLibrary& library, SpellFunctions& f) {
  library.find("new_aspell_config", &f.newConfig);
  library.find("delete_aspell_config", &f.deleteConfig);
  library.find("aspell_config_replace", &f.configReplace);
  library.find("new_aspell_speller", &f.newSpeller);
  library.find("aspell_error_number", &f.errorNumber);
  library.find("aspell_error_message", &f.errorMessage);
  library.find("delete_aspell_can_have_error", &f.deleteCanHaveError);
  library.find("to_aspell_speller", &f.toSpeller);
  library.find("delete_aspell_speller", &f.deleteSpeller);
  library.find("aspell_speller_save_all_word_lists", &f.saveAllWordLists);
  library.find("aspell_speller_error_number", &f.spellerErrorNumber);
  library.find("aspell_speller_error_message", &f.spellerErrorMessage);
  library.find("aspell_speller_check", &f.check);
  library.find("aspell_speller_suggest", &f.suggest);
  library.find("aspell_speller_add_to_personal", &f.addToPersonal);
  library.find("aspell_speller_store_replacement", &f.storeReplacement);
  library.find("aspell_word_list_elements", &f.wordListElements);
  library.find("aspell_string_enumeration_next", &f.stringEnumerationNext);
  library.find("delete_aspell_string_enumeration", &f.deleteStringEnumeration);
  library.find("get_aspell_dict_info_list", &f.dictInfoList);
  library.find("aspell_dict_info_list_elements", &f.dictInfoListElements);
  library.find("aspell_dict_info_enumeration_next", &f.dictInfoEnumerationNext);
  library.find("delete_aspell_dict_info_enumeration", &f.deleteDictInfoEnumeration);
}

}  // namespace

const SpellFunctions* spellFunctions() {
  return systemLibraryFunctions<SpellFunctions, findSpellFunctions>(kAspellName, "Spell checking");
}
