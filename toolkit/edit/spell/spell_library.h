#pragma once
// The functions of GNU Aspell the spell checker calls, found when a checker
// or the list of dictionaries is first asked for: what never checks
// spelling never loads the library.
#include <aspell.h>

struct SpellFunctions {
  decltype(&new_aspell_config) newConfig;
  decltype(&delete_aspell_config) deleteConfig;
  decltype(&aspell_config_replace) configReplace;
  decltype(&new_aspell_speller) newSpeller;
  decltype(&aspell_error_number) errorNumber;
  decltype(&aspell_error_message) errorMessage;
  decltype(&delete_aspell_can_have_error) deleteCanHaveError;
  decltype(&to_aspell_speller) toSpeller;
  decltype(&delete_aspell_speller) deleteSpeller;
  decltype(&aspell_speller_save_all_word_lists) saveAllWordLists;
  decltype(&aspell_speller_error_number) spellerErrorNumber;
  decltype(&aspell_speller_error_message) spellerErrorMessage;
  decltype(&aspell_speller_check) check;
  decltype(&aspell_speller_suggest) suggest;
  decltype(&aspell_speller_add_to_personal) addToPersonal;
  decltype(&aspell_speller_store_replacement) storeReplacement;
  decltype(&aspell_word_list_elements) wordListElements;
  decltype(&aspell_string_enumeration_next) stringEnumerationNext;
  decltype(&delete_aspell_string_enumeration) deleteStringEnumeration;
  decltype(&get_aspell_dict_info_list) dictInfoList;
  decltype(&aspell_dict_info_list_elements) dictInfoListElements;
  decltype(&aspell_dict_info_enumeration_next) dictInfoEnumerationNext;
  decltype(&delete_aspell_dict_info_enumeration) deleteDictInfoEnumeration;
};

// The library's functions, loaded at the first call and kept for the run;
// null with error 26 "Spell checking needs libaspell.so.15, which could not
// be loaded: ..." when the library or one of its functions is missing.
const SpellFunctions* spellFunctions();
